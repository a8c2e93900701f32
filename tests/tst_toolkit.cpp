/*
 * Exercises the toolkit layer the picker is built on: twips-to-pixel rounding, the numeric codes
 * for mouse buttons and modifier keys, the PictureBox drawing surface, colour conversion to and
 * from QColor, the ColorLabel, the BusyCursor guard and the SettingsStore. PictureBox tests build
 * a box, draw in copy or invert mode and compare its image pixel by pixel with the untouched
 * background. Mouse tests send their events through the top-level window so that Qt's implicit
 * grab applies. The settings tests work on the real file name QSettings gives for the program,
 * which must lie under the run's XDG_CONFIG_HOME, and they remove whatever they leave behind.
 */
#include "testenvironment.h"

#include "toolkit/busycursor.h"
#include "toolkit/colorlabel.h"
#include "toolkit/qtcolor.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"
#include "toolkit/settingsstore.h"
#include "toolkit/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <qplatformdefs.h>

#include <sys/stat.h>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <stdexcept>

using namespace toolkit;
using colour::LongColor;

namespace {

// Red sits in the low byte of a LongColor (see colourConversion), so this is red 0x56, green 0x34,
// blue 0x12.
constexpr LongColor Background = 0x123456;
// All 24 bits flipped, giving 0xEDCBA9: what invert mode must leave on a pixel of Background.
constexpr LongColor Inverted = 0xFFFFFF ^ Background;

// Orders by row, then column, which is the order ChangedPixels yields, so expected lists may be
// built in any order.
QList<QPoint> Sorted(QList<QPoint> points)
{
    std::sort(points.begin(), points.end(), [](QPoint a, QPoint b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    });
    return points;
}

// The pixels that differ between two images of one size, row by row.
QList<QPoint> ChangedPixels(const QImage &before, const QImage &after)
{
    // Assumes both images share a size, since after is read with before's dimensions.
    QList<QPoint> changed;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                changed.append(QPoint(x, y));
        }
    }
    return changed;
}

// Both ends are included; the list is empty when the first end lies past the last.
QList<QPoint> Column(int x, int firstY, int lastY)
{
    QList<QPoint> points;
    for (int y = firstY; y <= lastY; ++y)
        points.append(QPoint(x, y));
    return points;
}

QList<QPoint> Row(int y, int firstX, int lastX)
{
    QList<QPoint> points;
    for (int x = firstX; x <= lastX; ++x)
        points.append(QPoint(x, y));
    return points;
}

// Each pixel on the rectangle's edge is listed once: the side columns skip the corner rows and are
// added only when a row lies between top and bottom. From (2, 2) to (7, 7) that is 6 + 6 + 4 + 4 =
// 20 pixels.
QList<QPoint> Outline(QRect rect)
{
    QList<QPoint> points = Row(rect.top(), rect.left(), rect.right());
    if (rect.height() > 1)
        points += Row(rect.bottom(), rect.left(), rect.right());
    if (rect.height() > 2) {
        points += Column(rect.left(), rect.top() + 1, rect.bottom() - 1);
        if (rect.width() > 1)
            points += Column(rect.right(), rect.top() + 1, rect.bottom() - 1);
    }
    return Sorted(points);
}

// Where a widget point lies in its top-level window, for events that travel the whole way
// through Qt's delivery (and its implicit mouse grab).
QPoint InWindow(const QWidget *widget, QPoint position)
{
    // Mouse events must be sent in window coordinates, so a point given inside the widget is
    // mapped out to its top-level window first.
    return widget->mapTo(widget->window(), position);
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void buttonCodes();
    void shiftState_data();
    void shiftState();

    void backgroundSizeAndPointOutside();
    void clearKeepsPictureAndDropsDrawing();
    void lines_data();
    void lines();
    void gridCellsShareEdgesAndLaterCellsWin();
    void invertedRectanglesInvertEachPixelOnce();
    void textInItsColourInsideItsCell();
    void mouseReportsInnerPositionsAlsoOutside();

    void colourConversion();
    void colorLabelShowsColourAndReportsMouse();

    void busyCursorRestoredOnEveryExit();
    void settingsRoundTripInOwnFolder();
    void settingsSyncFailureNamesFileAndReason_data();
    void settingsSyncFailureNamesFileAndReason();
    void unparseableSettingsAreCopiedBeforeAWrite();
    void unparseableSettingsStayWithoutRoomForACopy();
    void copyNamesThatAreNoFileAreLeftAlone_data();
    void copyNamesThatAreNoFileAreLeftAlone();
};

void TestToolkit::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("under half a pixel") << 7 << 0;
    QTest::newRow("over half a pixel") << 8 << 1;
    // The data imply 15 twips to a pixel: 3900 / 15 = 260, and 4700 / 15 = 313.3 gives 313.
    QTest::newRow("whole pixels") << 3900 << 260;
    QTest::newRow("narrow window") << 4700 << 313;
    QTest::newRow("wide window") << 9200 << 613;
    // Negatives also round to nearest: -8 / 15 = -0.53 gives -1, where truncation would give 0.
    QTest::newRow("negative rounds to nearest") << -8 << -1;
    QTest::newRow("negative under half") << -7 << 0;
    // INT_MAX / 15 = 143165576.47 and INT_MIN / 15 = -143165576.53, so both extremes round without
    // overflow.
    QTest::newRow("largest") << INT_MAX << 143165576;
    QTest::newRow("smallest") << INT_MIN << -143165577;
}

void TestToolkit::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips), pixels);
    // Each of the four values converts on its own: 585, 45, 3900 and 645 give 39, 3, 260 and 43.
    QCOMPARE(TwipsRect(twips, 0, 0, twips), QRect(pixels, 0, 0, pixels));
    QCOMPARE(TwipsRect(585, 45, 3900, 645), QRect(39, 3, 260, 43));
}

void TestToolkit::buttonCodes()
{
    // Left, right and middle map to the bits 1, 2 and 4; any other button is 0.
    QCOMPARE(ButtonCode(Qt::LeftButton), 1);
    QCOMPARE(ButtonCode(Qt::RightButton), 2);
    QCOMPARE(ButtonCode(Qt::MiddleButton), 4);
    QCOMPARE(ButtonCode(Qt::BackButton), 0);
    QCOMPARE(ButtonCode(Qt::NoButton), 0);
    QCOMPARE(ButtonsCode(Qt::LeftButton | Qt::RightButton), 3);
    // ButtonsCode ORs the bits of the known buttons and drops the rest, so middle plus back gives
    // 4.
    QCOMPARE(ButtonsCode(Qt::MiddleButton | Qt::BackButton), 4);
    QCOMPARE(ButtonsCode(Qt::NoButton), 0);
}

void TestToolkit::shiftState_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("state");
    // Shift, Ctrl and Alt add 1, 2 and 4; Meta and the keypad flag add nothing.
    QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
    QTest::newRow("shift alone") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
    QTest::newRow("shift+ctrl") << (Qt::ShiftModifier | Qt::ControlModifier) << 3;
    QTest::newRow("shift+alt") << (Qt::ShiftModifier | Qt::AltModifier) << 5;
    QTest::newRow("all three") << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 7;
    QTest::newRow("meta is no shift key") << Qt::KeyboardModifiers(Qt::MetaModifier) << 0;
    QTest::newRow("keypad shift is shift alone")
        << (Qt::ShiftModifier | Qt::KeypadModifier) << 1;
}

void TestToolkit::shiftState()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, state);
    QCOMPARE(ShiftState(modifiers), state);
}

void TestToolkit::backgroundSizeAndPointOutside()
{
    PictureBox box(QSize(256, 39));
    // The widget is 4 pixels larger each way than its drawing area, a 2-pixel border on every
    // side, which matches the offsets the mouse test sees.
    QCOMPARE(box.size(), QSize(260, 43));
    QCOMPARE(box.image().size(), QSize(256, 39));
    QCOMPARE(box.image().format(), QImage::Format_RGB32);
    QCOMPARE(box.scaleWidth(), 256);
    QCOMPARE(box.scaleHeight(), 39);
    // Until a background colour is set, the area holds the palette's button colour.
    QCOMPARE(box.point(QPointF(0, 0)), FromQColor(box.palette().color(QPalette::Button)));

    box.setBackColor(Background);
    // NoColor is ignored as a background, so the earlier colour stays.
    box.setBackColor(colour::NoColor);
    QCOMPARE(box.backColor(), Background);
    QCOMPARE(box.point(QPointF(0, 0)), Background);
    // Coordinates round to nearest before the bounds check: 255.4 and -0.4 land on 255 and 0,
    // while -0.5 and 255.5 round away from zero to -1 and 256, which lie outside.
    QCOMPARE(box.point(QPointF(255.4, 38.4)), Background);
    QCOMPARE(box.point(QPointF(-0.4, 0)), Background);
    QCOMPARE(box.point(QPointF(-0.5, 0)), colour::NoColor);
    QCOMPARE(box.point(QPointF(255.5, 0)), colour::NoColor);
    QCOMPARE(box.point(QPointF(0, 39)), colour::NoColor);
    QCOMPARE(box.point(QPointF(-1, -1)), colour::NoColor);
    // Huge and NaN coordinates give NoColor rather than an out-of-range index.
    QCOMPARE(box.point(QPointF(1e30, 0)), colour::NoColor);
    QCOMPARE(box.point(QPointF(qQNaN(), 0)), colour::NoColor);

    // The second argument is the border width; 0 makes the widget exactly the drawing size.
    PictureBox borderless(QSize(18, 256), 0);
    QCOMPARE(borderless.size(), QSize(18, 256));
}

void TestToolkit::clearKeepsPictureAndDropsDrawing()
{
    PictureBox box(QSize(20, 10));
    box.setBackColor(Background);
    QImage picture(4, 3, QImage::Format_RGB32);
    // QColor(255, 0, 0) is red, read back as 0x0000FF in LongColor order.
    picture.fill(QColor(255, 0, 0));
    box.setPicture(picture);
    // The picture sits at the top-left corner over the background, covering x 0 to 3 and y 0 to 2.
    QCOMPARE(box.point(QPointF(3, 2)), 0x0000FF);
    QCOMPARE(box.point(QPointF(4, 2)), Background);
    QCOMPARE(box.point(QPointF(3, 3)), Background);
    const QImage base = box.image();

    box.fillRect(QPointF(0, 0), QPointF(19, 9), 0x00FF00);
    QCOMPARE(box.point(QPointF(3, 2)), 0x00FF00);
    // clear drops the drawing but keeps background and picture, giving back the image as it was.
    box.clear();
    QCOMPARE(box.image(), base);

    box.fillRect(QPointF(0, 0), QPointF(19, 9), 0x00FF00);
    // Changing the background rebuilds the image from background and picture, so the green fill is
    // gone while the picture remains.
    box.setBackColor(0xFFFFFF);
    QCOMPARE(box.point(QPointF(3, 2)), 0x0000FF);
    QCOMPARE(box.point(QPointF(4, 2)), 0xFFFFFF);

    // A null image removes the picture.
    box.setPicture(QImage());
    QCOMPARE(box.point(QPointF(3, 2)), 0xFFFFFF);
}

void TestToolkit::lines_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("column over the full height") << QPointF(5, 0) << QPointF(5, 39)
                                                 << Column(5, 0, 38);
    // The end point is never drawn: 5 to 8 covers 5, 6 and 7, and upwards from 8 to 5 covers 8, 7
    // and 6.
    QTest::newRow("end point left out") << QPointF(10, 5) << QPointF(10, 8) << Column(10, 5, 7);
    QTest::newRow("drawn upwards") << QPointF(10, 8) << QPointF(10, 5) << Column(10, 6, 8);
    QTest::newRow("row across, clipped at the right") << QPointF(0, 26) << QPointF(256, 26)
                                                      << Row(26, 0, 255);
    QTest::newRow("left of the box") << QPointF(-1, 21) << QPointF(-1, 26) << QList<QPoint>();
    QTest::newRow("partly outside") << QPointF(250, 5) << QPointF(300, 5) << Row(5, 250, 255);
    // 2.5 rounds to 3, 0.4 to 0 and 3.5 to 4, so the line runs from (3, 0) towards (3, 4) with the
    // end left out.
    QTest::newRow("fractions round to nearest") << QPointF(2.5, 0.4) << QPointF(2.5, 3.5)
                                                << Column(3, 0, 3);
    // From x 5 to 2.5, which rounds to 3: pixels 5 and 4.
    QTest::newRow("halves round away from zero") << QPointF(5, 2) << QPointF(2.5, 2)
                                                 << Row(2, 4, 5);
    QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(4, 4)
                              << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    QTest::newRow("zero length") << QPointF(7, 7) << QPointF(7, 7) << QList<QPoint>();
    QTest::newRow("far away") << QPointF(-1e9, 1e9) << QPointF(1e9, 1e9) << QList<QPoint>();
}

void TestToolkit::lines()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<QPoint>, pixels);
    constexpr LongColor Pen = 0x00FF80;

    PictureBox box(QSize(256, 39));
    box.setBackColor(Background);
    const QImage base = box.image();

    // A NoColor pen draws nothing in copy mode.
    box.drawLine(from, to, colour::NoColor);
    QCOMPARE(box.image(), base);
    box.drawLine(from, to, Pen);
    QCOMPARE(ChangedPixels(base, box.image()), Sorted(pixels));
    for (const QPoint pixel : pixels)
        QCOMPARE(box.point(pixel), Pen);

    // Back to the plain background before the invert pass, which must change the very same pixels.
    box.clear();
    box.setDrawMode(PictureBox::DrawMode::Invert);
    box.drawLine(from, to, Pen);
    QCOMPARE(ChangedPixels(base, box.image()), Sorted(pixels));
    for (const QPoint pixel : pixels)
        QCOMPARE(box.point(pixel), Inverted);
    // In invert mode the pen colour plays no part: drawing the same line again, even with NoColor,
    // inverts each pixel back.
    box.drawLine(from, to, colour::NoColor);
    QCOMPARE(box.image(), base);
}

void TestToolkit::gridCellsShareEdgesAndLaterCellsWin()
{
    PictureBox box(QSize(256, 256));
    box.setBackColor(Background);
    // 256 / 12 = 21.33 pixels to a cell, so cell edges fall on fractions and round onto shared
    // pixels.
    const float w = float(box.scaleWidth()) / 12;
    const float h = float(box.scaleHeight()) / 12;
    const auto drawCell = [&](int column, int row, LongColor fill, LongColor outline) {
        const QPointF corner(w * column, h * row);
        const QPointF opposite(w * (column + 1), h * (row + 1));
        // fillRect includes both rounded corners, unlike drawLine, so neighbouring cells overlap
        // on their shared edge row or column.
        box.fillRect(corner, opposite, fill);
        box.drawRectOutline(corner, opposite, outline);
    };
    constexpr LongColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
    constexpr LongColor Black = 0, White = 0xFFFFFF;
    drawCell(0, 0, Red, Black);   // pixels 0..21 both ways
    drawCell(1, 0, Green, White); // columns 21..43
    drawCell(0, 1, Blue, Black);  // rows 21..43

    // (21, 10) is white because the second cell's outline overwrote the first's; (21, 21) is black
    // because the third cell, drawn last, overwrote the second's white; (30, 21) stays white
    // because the third cell ends at x 21.
    const QList<std::pair<QPoint, LongColor>> expected = {
        {{0, 0}, Black},   {{10, 10}, Red},  {{20, 20}, Red},     {{21, 10}, White},
        {{22, 10}, Green}, {{42, 20}, Green}, {{43, 10}, White},  {{44, 10}, Background},
        {{10, 21}, Black}, {{21, 21}, Black}, {{30, 21}, White},  {{10, 22}, Blue},
        {{21, 30}, Black}, {{10, 43}, Black}, {{10, 44}, Background}, {{22, 30}, Background},
    };
    for (const auto &[pixel, color] : expected) {
        if (box.point(pixel) != color)
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                 .arg(pixel.x()).arg(pixel.y())
                                 .arg(box.point(pixel), 6, 16, QLatin1Char('0'))
                                 .arg(color, 6, 16, QLatin1Char('0'))));
    }

    // A rectangle reaching far past the box is clipped to it and fills every pixel.
    box.fillRect(QPointF(-10, -10), QPointF(1e9, 300), Green);
    QCOMPARE(box.point(QPointF(0, 0)), Green);
    QCOMPARE(box.point(QPointF(255, 255)), Green);
}

void TestToolkit::invertedRectanglesInvertEachPixelOnce()
{
    PictureBox box(QSize(20, 20));
    box.setBackColor(Background);
    box.setDrawMode(PictureBox::DrawMode::Invert);
    const QImage base = box.image();

    // Corners given in either order and with fractions round to 7 and 2 and are put in order.
    // Outlines one pixel wide, one pixel high or both must still invert each pixel once, since a
    // second inversion would restore it.
    const QList<std::tuple<QPointF, QPointF, QList<QPoint>>> outlines = {
        {QPointF(6.6, 6.6), QPointF(2.4, 2.4), Outline(QRect(QPoint(2, 2), QPoint(7, 7)))},
        {QPointF(10, 2), QPointF(10, 6), Column(10, 2, 6)},
        {QPointF(12, 3), QPointF(16, 3), Row(3, 12, 16)},
        {QPointF(18, 18), QPointF(18, 18), QList<QPoint>{{18, 18}}},
    };
    for (const auto &[corner, opposite, pixels] : outlines) {
        box.drawRectOutline(corner, opposite, colour::NoColor);
        QCOMPARE(ChangedPixels(base, box.image()), pixels);
        for (const QPoint pixel : pixels)
            QCOMPARE(box.point(pixel), Inverted);
        box.clear();
    }

    // Both corners are included, so 12 to 14 each way gives 3 × 3 = 9 pixels; a second identical
    // fill inverts them back.
    box.fillRect(QPointF(12, 12), QPointF(14, 14), colour::NoColor);
    QCOMPARE(ChangedPixels(base, box.image()).size(), 9);
    QCOMPARE(box.point(QPointF(13, 13)), Inverted);
    box.fillRect(QPointF(12, 12), QPointF(14, 14), colour::NoColor);
    QCOMPARE(box.image(), base);
}

void TestToolkit::textInItsColourInsideItsCell()
{
    PictureBox box(QSize(256, 39));
    box.setBackColor(0);
    box.setDrawMode(PictureBox::DrawMode::Invert); // text ignores the draw mode
    const QImage base = box.image();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    // No antialiasing, so every changed pixel is exactly Ink.
    font.setStyleStrategy(QFont::NoAntialias);
    constexpr LongColor Ink = 0x40C0FF;

    // NoColor draws no text.
    box.drawText(QPointF(20, 27), QStringLiteral("8"), font, colour::NoColor);
    QCOMPARE(box.image(), base);
    box.drawText(QPointF(20, 27), QStringLiteral("8"), font, Ink);

    // The ink must fall inside a rectangle that starts at the given point, so that point is the
    // top-left of the text cell, not its baseline.
    const QList<QPoint> changed = ChangedPixels(base, box.image());
    QVERIFY(!changed.isEmpty());
    QRect ink;
    for (const QPoint pixel : changed) {
        QCOMPARE(box.point(pixel), Ink);
        ink |= QRect(pixel, QSize(1, 1));
    }
    // A 7-point digit at 96 dpi: about 7 pixels of ink in a cell about 9 to 11 pixels high.
    QVERIFY2(QRect(20, 27, 8, 11).contains(ink), qPrintable(QDebug::toString(ink)));
    QVERIFY2(ink.height() >= 6 && ink.height() <= 8, qPrintable(QDebug::toString(ink)));
}

void TestToolkit::mouseReportsInnerPositionsAlsoOutside()
{
    QWidget window;
    window.resize(300, 200);
    // With a 2-pixel border, inner positions are widget positions less 2 on each axis, so (12, 7)
    // is reported as (10, 5).
    PictureBox box(QSize(100, 50), 2, &window);
    box.move(50, 60);
    QStringList events;
    const auto record = [&events](const char *kind) {
        return [&events, kind](int button, int shift, QPointF position) {
            events << QStringLiteral("%1 %2 %3 (%4, %5)")
                          .arg(QLatin1String(kind)).arg(button).arg(shift)
                          .arg(position.x()).arg(position.y());
        };
    };
    connect(&box, &PictureBox::mousePressed, &box, record("press"));
    connect(&box, &PictureBox::mouseMoved, &box, record("move"));
    connect(&box, &PictureBox::mouseReleased, &box, record("release"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();

    // A press reports the pressed button and the shift state, here 1 and 1.
    QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, InWindow(&box, {12, 7}));
    QTest::mouseMove(handle, InWindow(&box, {50, 20}));
    QTest::mouseMove(handle, InWindow(&box, {-30, 90}));   // outside the box, in the window
    // The box sits at (50, 60) in the window, so the window point (-10, -20) is (-60, -80) in the
    // box and (-62, -82) inside its border; the move still reaches the box through the grab the
    // press began.
    QTest::mouseMove(handle, QPoint(-10, -20));            // outside the window
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-10, -20));
    // With no button held, no move is emitted.
    QTest::mouseMove(handle, InWindow(&box, {30, 30}));    // no button held: nothing
    QTest::mousePress(handle, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier,
                      InWindow(&box, {2, 2}));
    QTest::mousePress(handle, Qt::MiddleButton, {}, InWindow(&box, {2, 2}));
    // Moves report every held button, so right and middle together give 6.
    QTest::mouseMove(handle, InWindow(&box, {3, 4}));
    QTest::mouseRelease(handle, Qt::MiddleButton, {}, InWindow(&box, {3, 4}));
    // Each release reports the button released, not those still held, with Ctrl alone giving shift
    // state 2.
    QTest::mouseRelease(handle, Qt::RightButton, Qt::ControlModifier, InWindow(&box, {3, 4}));

    const QStringList expected = {
        QStringLiteral("press 1 1 (10, 5)"),
        QStringLiteral("move 1 0 (48, 18)"),
        QStringLiteral("move 1 0 (-32, 88)"),
        QStringLiteral("move 1 0 (-62, -82)"),
        QStringLiteral("release 1 0 (-62, -82)"),
        QStringLiteral("press 2 6 (0, 0)"),
        QStringLiteral("press 4 0 (0, 0)"),
        QStringLiteral("move 6 0 (1, 2)"),
        QStringLiteral("release 4 0 (1, 2)"),
        QStringLiteral("release 2 2 (1, 2)"),
    };
    QCOMPARE(events, expected);
}

void TestToolkit::colourConversion()
{
    QCOMPARE(ToQColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(ToQColor(colour::Compose(1, 128, 255)), QColor(1, 128, 255));
    QCOMPARE(ToQColor(0xFFFFFF), QColor(255, 255, 255));
    // ToQColor reverses the byte order, and NoColor becomes an invalid QColor.
    QVERIFY(!ToQColor(colour::NoColor).isValid());
    QCOMPARE(FromQColor(QColor(1, 128, 255)), colour::Compose(1, 128, 255));
    // Alpha is dropped, other colour specs such as HSV convert to RGB, and an invalid QColor gives
    // NoColor.
    QCOMPARE(FromQColor(QColor(1, 128, 255, 7)), colour::Compose(1, 128, 255));
    QCOMPARE(FromQColor(QColor::fromHsv(0, 255, 255)), 0x0000FF);
    QCOMPARE(FromQColor(QColor()), colour::NoColor);
}

void TestToolkit::colorLabelShowsColourAndReportsMouse()
{
    QWidget window;
    window.resize(200, 100);
    ColorLabel label(QString(), &window);
    label.setGeometry(20, 20, 60, 30);
    label.setBackColor(0x336699);
    // As with PictureBox, NoColor leaves the background unchanged.
    label.setBackColor(colour::NoColor);
    QCOMPARE(label.backColor(), 0x336699);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 0x336699 shows as red 0x99, green 0x66, blue 0x33.
    QCOMPARE(label.grab().toImage().pixelColor(30, 15), QColor(0x99, 0x66, 0x33));

    // mousePressed carries the button code and the shift state; clicked fires only for a left
    // press and release inside the label.
    QSignalSpy pressed(&label, &ColorLabel::mousePressed);
    QSignalSpy clicked(&label, &ColorLabel::clicked);
    QWindow *handle = window.windowHandle();
    const QPoint inside = InWindow(&label, {30, 15});

    QTest::mouseClick(handle, Qt::LeftButton, Qt::ShiftModifier, inside);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.takeFirst(), (QVariantList{1, 1}));

    // A right click counts as a press, with Ctrl+Alt giving 6, but not as a click.
    QTest::mouseClick(handle, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, inside);
    QCOMPARE(pressed.takeFirst(), (QVariantList{2, 6}));
    QCOMPARE(clicked.count(), 1);

    QTest::mousePress(handle, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, InWindow(&label, {70, 15}));
    QCOMPARE(pressed.takeFirst(), (QVariantList{1, 0}));
    QCOMPARE(clicked.count(), 1); // released outside: no click
}

void TestToolkit::busyCursorRestoredOnEveryExit()
{
    QVERIFY(!QApplication::overrideCursor());
    const auto showsWaitCursor = [] {
        return QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    // The guard must restore the cursor however its scope ends: by return, as here, by exception,
    // or nested inside another guard.
    const auto earlyReturn = [&](bool leaveEarly) {
        BusyCursor busy;
        if (leaveEarly)
            return showsWaitCursor();
        return false;
    };
    QVERIFY(earlyReturn(true));
    QVERIFY(!QApplication::overrideCursor());

    bool thrownWhileBusy = false;
    try {
        BusyCursor busy;
        thrownWhileBusy = showsWaitCursor();
        throw std::runtime_error("failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(thrownWhileBusy);
    QVERIFY(!QApplication::overrideCursor());

    {
        BusyCursor outer;
        {
            BusyCursor inner;
        }
        // Ending the inner guard leaves the outer one's wait cursor up; only the end of the outer
        // guard clears it.
        QVERIFY(showsWaitCursor());
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestToolkit::settingsRoundTripInOwnFolder()
{
    {
        SettingsStore store;
        // An absent key reads as the given default.
        QCOMPARE(store.read(QStringLiteral("Slots"), QStringLiteral("Color3"),
                            QStringLiteral("16777215")),
                 QStringLiteral("16777215"));
        store.write(QStringLiteral("Slots"), QStringLiteral("Color3"), QStringLiteral("33023"));
        const auto synced = store.sync();
        // The result of sync tests true on success and otherwise holds the reason in error().
        QVERIFY2(synced, qPrintable(synced ? QString() : synced.error()));
    }
    SettingsStore reopened;
    // A fresh store reads the value back from the file; the same key in another section is absent
    // and gives its default.
    QCOMPARE(reopened.read(QStringLiteral("Slots"), QStringLiteral("Color3"), QString()),
             QStringLiteral("33023"));
    QCOMPARE(reopened.read(QStringLiteral("Other"), QStringLiteral("Color3"), QStringLiteral("x")),
             QStringLiteral("x"));

    // The name QSettings gives for the program's organisation and application, the file the store
    // writes; it must lie under the run's XDG_CONFIG_HOME.
    const QString fileName =
        QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker")).fileName();
    const QString ownFolder = QDir(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))).absolutePath();
    QVERIFY2(fileName.startsWith(ownFolder + QLatin1Char('/')), qPrintable(fileName));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    QVERIFY2(contents.contains("[Slots]") && contents.contains("Color3=33023"), contents);
}

void TestToolkit::settingsSyncFailureNamesFileAndReason_data()
{
    // What stands in the way; each stops root too.
    QTest::addColumn<bool>("folderForFile");   // a folder where the file should be
    QTest::addColumn<bool>("fileForFolder");   // a regular file where its folder should be
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in the file's place") << true << false << "a folder of that name is in its place";
    QTest::newRow("a file in the folder's place") << false << true << "its folder cannot be made";
}

void TestToolkit::settingsSyncFailureNamesFileAndReason()
{
    QFETCH(bool, folderForFile);
    QFETCH(bool, fileForFolder);
    QFETCH(QString, reason);
    const QString fileName =
        QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker")).fileName();
    const QString folder = QFileInfo(fileName).absolutePath();
    // Start with no config folder, so each row meets only its own obstacle.
    QDir(folder).removeRecursively();
    if (folderForFile)
        QVERIFY(QDir().mkpath(fileName));
    // Opening for writing creates an empty regular file at the folder's path.
    QFile stand(folder);
    if (fileForFolder)
        QVERIFY(stand.open(QIODevice::WriteOnly));

    SettingsStore store;
    store.write(QStringLiteral("Slots"), QStringLiteral("Color0"), QStringLiteral("0"));
    const auto synced = store.sync();
    // The obstacle is removed before the checks, since a failing QVERIFY returns at once and would
    // leave it in place for later tests.
    if (fileForFolder)
        QVERIFY(stand.remove());
    QDir(folder).removeRecursively();
    QVERIFY(!synced);
    const QString message = synced.error();
    // The message names the file in quotes, then gives the row's reason, and ends with a full
    // stop.
    QVERIFY2(message.startsWith(QStringLiteral("The settings file \"") + fileName + QStringLiteral("\" "))
                 && message.contains(reason) && message.endsWith(u'.'),
             qPrintable(message));
}

namespace {

// Bytes QSettings cannot parse, though the well-formed [Slots] section after them still reads; the
// size leaves out the terminating NUL.
const char UnparseableText[] = "\x01\x02[[[\n=\n[Slots\nColor0=255\n[Slots]\nColor1=65280\n";
const QByteArray UnparseableSettings(UnparseableText, sizeof UnparseableText - 1);

// The program's settings file, holding `bytes`, in a folder of its own; its name.
QString WriteSettingsFile(const QByteArray &bytes)
{
    const QString fileName =
        QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker")).fileName();
    // Removing the folder first clears copies kept by earlier tests, so copy names start again at
    // .bak.
    QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // This helper returns a name, so QVERIFY cannot be used in it; qFatal stops the run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("The settings file could not be written");
    return fileName;
}

QByteArray BytesOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Any write over a file that cannot be parsed keeps it as it was beside it first, once, also
// when the file was read before in this process (where QSettings tells its damage no more).
void TestToolkit::unparseableSettingsAreCopiedBeforeAWrite()
{
    const QString fileName = WriteSettingsFile(UnparseableSettings);
    // Damaged as it is, the file still yields the value from its well-formed section.
    QCOMPARE(SettingsStore().read(QStringLiteral("Slots"), QStringLiteral("Color1"), QString()), QStringLiteral("65280"));
    {
        const SettingsStore reader;
        // Each new store reports the damage, the second one too, although QSettings has already
        // read this file in this process.
        QVERIFY(reader.unparseable());
        QVERIFY(SettingsStore().unparseable());
    }
    SettingsStore store;
    store.write(QStringLiteral("Pick"), QStringLiteral("Zoom"), QStringLiteral("3"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read; it is kept as it was")));
    // The sync copies the damaged file to .bak and warns before it writes.
    const auto synced = store.sync();
    QVERIFY2(synced, qPrintable(synced ? QString() : synced.error()));
    QCOMPARE(store.keptCopy(), fileName + QStringLiteral(".bak"));
    QCOMPARE(BytesOf(fileName + QStringLiteral(".bak")), UnparseableSettings);
    QCOMPARE(SettingsStore().read(QStringLiteral("Pick"), QStringLiteral("Zoom"), QString()), QStringLiteral("3"));

    // The file as written is whole: the next write keeps no copy.
    SettingsStore next;
    next.write(QStringLiteral("Pick"), QStringLiteral("Zoom"), QStringLiteral("4"));
    // The file the last sync wrote parses, so this sync keeps no copy, and the folder holds just
    // the settings file and its .bak.
    QVERIFY(next.sync());
    QCOMPARE(next.keptCopy(), QString());
    QCOMPARE(QDir(QFileInfo(fileName).absolutePath()).entryList(QDir::Files).size(), 2);
}

// With every name for a copy taken by another file, the damaged file stays as it is.
void TestToolkit::unparseableSettingsStayWithoutRoomForACopy()
{
    const QString fileName = WriteSettingsFile(UnparseableSettings);
    // Takes .bak and .bak2 through .bak100; with every one of those names taken, the sync must
    // fail rather than overwrite.
    for (int n = 1; n <= 100; ++n) {
        QFile other(fileName + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n)));
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("another file") > 0);
    }
    SettingsStore store;
    store.write(QStringLiteral("Pick"), QStringLiteral("Zoom"), QStringLiteral("3"));
    const auto synced = store.sync();
    QVERIFY(!synced);
    QVERIFY2(synced.error().contains(QStringLiteral("no copy of it could be kept")), qPrintable(synced.error()));
    // The damaged file is left byte for byte as it was.
    QCOMPARE(BytesOf(fileName), UnparseableSettings);
    QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
}

// A ".bak" that is a FIFO, or a link to a file elsewhere holding the very bytes, is neither
// read nor counted as the copy nor written: the copy goes to the next name, without waiting.
void TestToolkit::copyNamesThatAreNoFileAreLeftAlone_data()
{
    QTest::addColumn<bool>("fifo"); // else a symbolic link
    QTest::newRow("FIFO") << true;
    QTest::newRow("link to a file elsewhere") << false;
}

void TestToolkit::copyNamesThatAreNoFileAreLeftAlone()
{
    QFETCH(bool, fifo);
    const QString fileName = WriteSettingsFile(UnparseableSettings);
    const QString taken = fileName + QStringLiteral(".bak");
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("kept.conf"));
    if (fifo) {
        // A FIFO opened for reading would block until a writer came.
        QCOMPARE(::mkfifo(QFile::encodeName(taken).constData(), 0600), 0);
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(UnparseableSettings) == UnparseableSettings.size());
        file.close();
        // taken becomes a symbolic link to target, which holds exactly the bytes a copy would
        // hold.
        QVERIFY(QFile::link(target, taken));
    }
    SettingsStore store;
    store.write(QStringLiteral("Pick"), QStringLiteral("Zoom"), QStringLiteral("3"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read; it is kept as it was")));
    QVERIFY(store.sync());
    // Skipping .bak, the copy goes to .bak2.
    QCOMPARE(store.keptCopy(), fileName + QStringLiteral(".bak2"));
    QCOMPARE(BytesOf(fileName + QStringLiteral(".bak2")), UnparseableSettings);
    if (fifo) {
        QT_STATBUF status;
        // lstat rather than stat, so the check looks at the name itself, which must still be a
        // FIFO.
        QVERIFY(QT_LSTAT(QFile::encodeName(taken).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    } else {
        // The link still points where it did, and its target's bytes are unchanged.
        QCOMPARE(QFileInfo(taken).symLinkTarget(), target);
        QCOMPARE(BytesOf(target), UnparseableSettings);
    }
    QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
}

PICKER_GUI_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
