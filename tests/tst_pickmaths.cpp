// The arithmetic of picking from the screen, without a window: the loupe's place beside the
// hot spot, its size at every zoom, device and logical pixels, the keys, raw pixel values, the
// aperture's mean, the keyboard's hot spot across monitors and the portal's enlarged copy.

#include "screenpick/pickmaths.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace screenpick;

// The tests below use these types in QTest data columns and in QFETCH and QTEST, which need them
// registered as metatypes.
Q_DECLARE_METATYPE(screenpick::DevicePoint)
Q_DECLARE_METATYPE(screenpick::DeviceRect)
Q_DECLARE_METATYPE(screenpick::PickKey)
Q_DECLARE_METATYPE(screenpick::KeyAction)

class TestPickMaths : public QObject {
    Q_OBJECT

private slots:
    // Slots come in pairs: each _data function fills the rows that its test runs once each.
    void loupePosition_data();
    void loupePosition();
    void loupeLayout_data();
    void loupeLayout();
    void zoomKeepsTheLoupesSize_data();
    void zoomKeepsTheLoupesSize();
    void meanColor_data();
    void meanColor();
    void apertureSquare();
    void storedZoomAndAperture_data();
    void storedZoomAndAperture();
    void moveHotSpot_data();
    void moveHotSpot();
    void devicePixelsFromEnlarged_data();
    void devicePixelsFromEnlarged();
    void deviceAndLogicalPixels_data();
    void deviceAndLogicalPixels();
    void keys_data();
    void keys();
    void colorFromPixel_data();
    void colorFromPixel();
    void contrastingColor_data();
    void contrastingColor();
};

// Worked with a 100 x 150 loupe and a gap of 20: for (600, 500), the loupe goes to 600 + 20 and
// 500 + 20. Near the right edge, 1200 + 20 + 100 > 1280, so it goes left, to 1200 - 20 - 100 =
// 1080. Near the bottom, 900 + 20 + 150 > 1024, so it goes above, to 900 - 20 - 150 = 730.
void TestPickMaths::loupePosition_data()
{
    QTest::addColumn<DevicePoint>("hotSpot");
    QTest::addColumn<DeviceRect>("monitor");
    QTest::addColumn<DevicePoint>("expected");

    const DeviceRect primary{0, 0, 1280, 1024};
    const DeviceRect second{1280, 0, 1920, 1080};
    const DeviceRect small{0, 0, 800, 600};
    // A loupe of 100 x 150 with a gap of 20.
    QTest::newRow("middle: below right") << DevicePoint{600, 500} << primary << DevicePoint{620, 520};
    QTest::newRow("near the right edge: left") << DevicePoint{1200, 500} << primary << DevicePoint{1080, 520};
    QTest::newRow("near the bottom: above") << DevicePoint{600, 900} << primary << DevicePoint{620, 730};
    QTest::newRow("bottom-right corner") << DevicePoint{1279, 1023} << primary << DevicePoint{1159, 853};
    QTest::newRow("top-left corner") << DevicePoint{0, 0} << primary << DevicePoint{20, 20};
    QTest::newRow("top-right corner") << DevicePoint{1279, 0} << primary << DevicePoint{1159, 20};
    QTest::newRow("bottom-left corner") << DevicePoint{0, 1023} << primary << DevicePoint{20, 853};
    QTest::newRow("second monitor, left edge") << DevicePoint{1280, 10} << second << DevicePoint{1300, 30};
    QTest::newRow("second monitor, right edge") << DevicePoint{3199, 1079} << second << DevicePoint{3079, 909};
    // 1160 + 20 + 100 ends exactly at 1280, which still fits on the right. At 1161 it would end at
    // 1281, so the loupe moves left, to 1161 - 120 = 1041.
    QTest::newRow("exactly fits right") << DevicePoint{1160, 10} << primary << DevicePoint{1180, 30};
    QTest::newRow("one pixel past fitting right") << DevicePoint{1161, 10} << primary << DevicePoint{1041, 30};
    QTest::newRow("small monitor, corner") << DevicePoint{799, 599} << small << DevicePoint{679, 429};
}

// Besides the expected point, each placement must lie within the hot spot's monitor and must not
// cover the hot spot.
void TestPickMaths::loupePosition()
{
    QFETCH(DevicePoint, hotSpot);
    QFETCH(DeviceRect, monitor);
    const int width = 100;
    const int height = 150;
    const DevicePoint placed = LoupePosition(hotSpot, width, height, monitor, 20);
    QTEST(placed, "expected");
    const DeviceRect loupe{placed.x, placed.y, width, height};
    QVERIFY(loupe.x >= monitor.x && loupe.y >= monitor.y);
    QVERIFY(loupe.right() <= monitor.right() && loupe.bottom() <= monitor.bottom());
    QVERIFY(!loupe.contains(hotSpot));
}

void TestPickMaths::loupeLayout_data()
{
    QTest::addColumn<double>("scale");

    QTest::newRow("1") << 1.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
    QTest::newRow("below 1") << 0.5;
}

// The layout rules hold at every scale, including one below 1: at least nine cells, an odd count
// so one cell is the centre, and the width is the cells plus a border on each side.
void TestPickMaths::loupeLayout()
{
    QFETCH(double, scale);
    const LoupeLayout layout = LoupeLayoutFor(scale);
    QVERIFY(layout.cells >= 9);
    QCOMPARE(layout.cells % 2, 1); // a centre cell
    // Even where the centre's frame and its outer ring overlap a neighbour, 8 pixels remain.
    QVERIFY(layout.cellSide - layout.border - std::max(1, layout.border / 2) >= 8);
    QCOMPARE(layout.width(), layout.cells * layout.cellSide + 2 * layout.border);
    const DevicePoint last = layout.cellOrigin(layout.cells - 1, layout.cells - 1);
    // The last cell ends exactly one border before the right edge, so the cells fill the width
    // with nothing left over.
    QCOMPARE(last.x + layout.cellSide + layout.border, layout.width());
    // Below the grid come the bottom border and a text band of textHeight, which together make up
    // the height.
    QVERIFY(last.y + layout.cellSide + layout.border + layout.textHeight == layout.height());
}

void TestPickMaths::zoomKeepsTheLoupesSize_data()
{
    QTest::addColumn<double>("scale");

    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

// From cells of 4 screen pixels to 32 at scale 1, the loupe as large at every step, its grid
// filled with whole or cut cells round a centred centre cell.
void TestPickMaths::zoomKeepsTheLoupesSize()
{
    QFETCH(double, scale);
    QVERIFY(ZoomSteps >= 5);
    // Zoom 0 has cells of 4 pixels times the scale, and the last zoom step has at least 24 times
    // the scale.
    QCOMPARE(LoupeLayoutFor(scale, 0).cellSide, int(4 * scale));
    QVERIFY(LoupeLayoutFor(scale, ZoomSteps - 1).cellSide >= int(24 * scale));
    const LoupeLayout usual = LoupeLayoutFor(scale);
    int previousSide = 0;
    for (int zoom = 0; zoom < ZoomSteps; ++zoom) {
        const LoupeLayout layout = LoupeLayoutFor(scale, zoom);
        QCOMPARE(layout.width(), usual.width());
        QCOMPARE(layout.height(), usual.height());
        QVERIFY(layout.cellSide > previousSide);
        previousSide = layout.cellSide;
        QCOMPARE(layout.cells % 2, 1);
        // The cells together cover the grid, and removing one cell's side from each end would not.
        // The outer cells are therefore at least partly visible, though they may be cut.
        QVERIFY(layout.cells * layout.cellSide >= layout.gridSide());
        QVERIFY((layout.cells - 2) * layout.cellSide < layout.gridSide()); // no row of cells wholly hidden
        const DevicePoint centre = layout.cellOrigin(layout.cells / 2, layout.cells / 2);
        const DeviceRect grid = layout.grid();
        // The centre cell lies as far from the grid's left edge as from its right edge.
        QCOMPARE(centre.x - grid.x, grid.right() - (centre.x + layout.cellSide));
        // The centre cell's origin lies on the diagonal, so it is centred vertically as well.
        QCOMPARE(centre.y, centre.x);
    }
    // Zoom steps outside 0 to ZoomSteps - 1 are clamped to the nearest end.
    QCOMPARE(LoupeLayoutFor(scale, -3).cellSide, LoupeLayoutFor(scale, 0).cellSide);
    QCOMPARE(LoupeLayoutFor(scale, 99).cellSide, LoupeLayoutFor(scale, ZoomSteps - 1).cellSide);
}

void TestPickMaths::meanColor_data()
{
    using colour::Compose;
    using colour::NoColor;
    QTest::addColumn<QList<colour::LongColor>>("colors");
    QTest::addColumn<colour::LongColor>("expected");

    // The mean is taken per channel and rounded to the nearest value, with halves rounded up.
    QTest::newRow("one pixel") << QList<colour::LongColor>{Compose(200, 30, 90)} << Compose(200, 30, 90);
    // Per channel: (0 + 1) / 2 = 0.5 becomes 1, (1 + 2) / 2 = 1.5 becomes 2, and (254 + 255) / 2 =
    // 254.5 becomes 255.
    QTest::newRow("half rounds up") << QList<colour::LongColor>{Compose(0, 1, 254), Compose(1, 2, 255)}
                                    << Compose(1, 2, 255);
    // Red is 1/3, which becomes 0; green is 2/3, which becomes 1; blue is 1/3, which becomes 0.
    QTest::newRow("a third rounds down, two thirds up")
        << QList<colour::LongColor>{Compose(0, 0, 0), Compose(0, 1, 1), Compose(1, 1, 0)} << Compose(0, 1, 0);
    QList<colour::LongColor> checkerboard;
    // Odd indices are white, so 4 of the 9 pixels are white: 4 x 255 / 9 = 113.3, which becomes
    // 113.
    for (int i = 0; i < 9; ++i)
        checkerboard << (i % 2 ? colour::White : colour::Black);
    QTest::newRow("3 x 3 checkerboard: 4 of 9 white") << checkerboard << Compose(113, 113, 113); // 1020 / 9 = 113.3
    // NoColor entries stand for pixels off the desktop and are left out of the mean, so only the
    // 16 pixels set in the middle count. If every entry is NoColor, the mean is NoColor.
    QList<colour::LongColor> corner(49, NoColor);
    for (int row = 3; row < 7; ++row)
        for (int column = 3; column < 7; ++column)
            corner[row * 7 + column] = (row + column) % 2 ? Compose(10, 20, 31) : Compose(11, 20, 30);
    QTest::newRow("7 x 7 at a corner: only the 16 on the desktop") << corner << Compose(11, 20, 31); // 10.5, 20, 30.5
    QTest::newRow("nothing on the desktop") << QList<colour::LongColor>(9, NoColor) << NoColor;
    QTest::newRow("49 white") << QList<colour::LongColor>(49, colour::White) << colour::White;
}

void TestPickMaths::meanColor()
{
    QFETCH(QList<colour::LongColor>, colors);
    // MeanColor takes a span, so a view over the list's own storage is passed rather than a copy.
    QTEST(MeanColor(std::span<const colour::LongColor>(colors.constData(), std::size_t(colors.size()))), "expected");
}

void TestPickMaths::apertureSquare()
{
    // The square is centred on the point: side 3 starts one pixel up and left.
    QCOMPARE(ApertureSquare({10, 20}, 1), (DeviceRect{10, 20, 1, 1}));
    QCOMPARE(ApertureSquare({10, 20}, 3), (DeviceRect{9, 19, 3, 3}));
    // Near the origin the square reaches negative coordinates; it is not clipped.
    QCOMPARE(ApertureSquare({0, 0}, 7), (DeviceRect{-3, -3, 7, 7}));
    // Every aperture side that Apertures lists keeps the hot spot inside its square.
    for (const int side : Apertures)
        QVERIFY(ApertureSquare({5, 5}, side).contains({5, 5}));
}

void TestPickMaths::storedZoomAndAperture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("aperture");

    // The text "0" gives zoom 0 but aperture 1, not the default aperture.
    QTest::newRow("zoom 0, aperture 1") << "0" << 0 << 1;
    QTest::newRow("3") << "3" << 3 << 3;
    QTest::newRow("5") << "5" << 5 << 5;
    // 7 is past the zoom steps, so the zoom falls back to the default, while 7 is accepted as an
    // aperture. With 6 it is the other way round.
    QTest::newRow("7: no such zoom") << "7" << DefaultZoom << 7;
    QTest::newRow("6: no such aperture") << "6" << 6 << DefaultAperture;
    QTest::newRow("negative") << "-1" << DefaultZoom << DefaultAperture;
    QTest::newRow("empty") << "" << DefaultZoom << DefaultAperture;
    // The whole text must be the number. Trailing text, a leading space, a minus sign, an empty
    // text or a value too large for the parse all give the default.
    QTest::newRow("trailing text") << "3x" << DefaultZoom << DefaultAperture;
    QTest::newRow("space") << " 3" << DefaultZoom << DefaultAperture;
    QTest::newRow("huge") << "99999999999999999999" << DefaultZoom << DefaultAperture;
}

void TestPickMaths::storedZoomAndAperture()
{
    QFETCH(QString, text);
    // The parsers take a std::string, which toStdString() fills with UTF-8. The second argument of
    // each parser is its fallback.
    const std::string utf8 = text.toStdString();
    QTEST(ZoomFromText(utf8, DefaultZoom), "zoom");
    QTEST(ApertureFromText(utf8, DefaultAperture), "aperture");
}

void TestPickMaths::moveHotSpot_data()
{
    QTest::addColumn<DevicePoint>("from");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<DevicePoint>("expected");

    // Left: 1280 x 1024 at 0,0; right: 1920 x 1080 at 1280,0; above, after a gap: 800 x 600
    // at -200,-700.
    QTest::newRow("one pixel") << DevicePoint{100, 100} << 1 << 0 << DevicePoint{101, 100};
    QTest::newRow("across to the right monitor") << DevicePoint{1279, 500} << 1 << 0 << DevicePoint{1280, 500};
    QTest::newRow("ten across, back") << DevicePoint{1285, 500} << -10 << 0 << DevicePoint{1275, 500};
    // The hot spot cannot leave the union of the monitors, so moving 10 left from x = 3 stops at
    // 0.
    QTest::newRow("stops at the left edge") << DevicePoint{3, 500} << -10 << 0 << DevicePoint{0, 500};
    // At x = 100 only the left monitor lies below, so the move stops at its last row, 1023. At x =
    // 1285 the right monitor goes on to 1079.
    QTest::newRow("stops at the bottom of the left monitor") << DevicePoint{100, 1020} << 0 << 10 << DevicePoint{100, 1023};
    QTest::newRow("below the left monitor the right one goes on") << DevicePoint{1285, 1075} << 0 << 10
                                                                  << DevicePoint{1285, 1079};
    // Between y = 0 and the monitor above, which ends at -100, there is a gap, so moving up stops
    // at 0. On that monitor itself, a move up goes on normally.
    QTest::newRow("stops at the gap above") << DevicePoint{100, 5} << 0 << -10 << DevicePoint{100, 0};
    QTest::newRow("on the monitor above") << DevicePoint{100, -101} << 0 << -1 << DevicePoint{100, -102};
    // A point on no monitor is returned unchanged.
    QTest::newRow("nowhere stays") << DevicePoint{5000, 5000} << 1 << 0 << DevicePoint{5000, 5000};
}

void TestPickMaths::moveHotSpot()
{
    QFETCH(DevicePoint, from);
    QFETCH(int, dx);
    QFETCH(int, dy);
    // Laid out as in the comment on the test data: left, right, and the monitor above.
    const DeviceRect monitors[] = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}, {-200, -700, 800, 600}};
    QTEST(MoveHotSpot(from, dx, dy, monitors), "expected");
}

void TestPickMaths::devicePixelsFromEnlarged_data()
{
    QTest::addColumn<QList<int>>("device"); // grey levels, 4 x 3
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("tolerance");

    // Smoothing weakens a checkerboard four times, so the rounding to 8 bits comes back at most
    // four times as large.
    QTest::newRow("checkerboard, smoothed double") << QList<int>{0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255} << 2 << 2;
    QTest::newRow("mid greys, smoothed double") << QList<int>{100, 140, 90, 200, 60, 61, 62, 63, 128, 10, 250, 128} << 2 << 2;
    // A solid area is unchanged by smoothing, and blocks of 3 copy each pixel exactly, so both
    // rows need an exact match.
    QTest::newRow("solid") << QList<int>(12, 77) << 2 << 0;
    QTest::newRow("tripled, blocks") << QList<int>{0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255} << 3 << 0;
}

// The enlarged image is made here the way the screenshot tool makes it: smoothed with 1/8,
// 3/4, 1/8 along each axis (the line's ends repeated) when doubled, else blocks, rounded to
// 8 bits.
void TestPickMaths::devicePixelsFromEnlarged()
{
    QFETCH(QList<int>, device);
    QFETCH(int, ratio);
    QFETCH(int, tolerance);
    const int columns = 4, rows = 3;
    // Indices outside the 4 x 3 grid are clamped, which repeats the edge pixels as the smoothing
    // needs.
    const auto level = [&](int column, int row) {
        return double(device[std::clamp(row, 0, rows - 1) * columns + std::clamp(column, 0, columns - 1)]);
    };
    std::vector<std::uint32_t> image(std::size_t(columns * ratio * rows * ratio));
    for (int y = 0; y < rows * ratio; ++y) {
        for (int x = 0; x < columns * ratio; ++x) {
            // Each enlarged pixel belongs to the device pixel that covers it; for a ratio of 2, x
            // = 5 falls in column 2.
            const int column = x / ratio, row = y / ratio;
            double value = level(column, row);
            if (ratio == 2) {
                value = 0;
                // The weights sum to 1 along each axis. For the checkerboard, a 0 pixel becomes 4
                // x 3/32 x 255 = 95.6 and a 255 pixel becomes 255 x 10/16 = 159.4. The gap of 255
                // shrinks to 63.75, a quarter.
                const double weight[] = {1.0 / 8, 3.0 / 4, 1.0 / 8};
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i)
                        value += weight[i + 1] * weight[j + 1] * level(column + i, row + j);
            }
            const auto grey = std::uint32_t(std::lround(value));
            // Each grey level is packed into an opaque 0xAARRGGBB pixel with equal red, green and
            // blue.
            image[std::size_t(y * columns * ratio + x)] = 0xff000000u | grey << 16 | grey << 8 | grey;
        }
    }
    // The result must hold one pixel per device pixel, 12 in all, in row order.
    const std::vector<std::uint32_t> back = DevicePixelsFromEnlarged(image, columns * ratio, rows * ratio, ratio);
    QCOMPARE(back.size(), std::size_t(columns * rows));
    for (int i = 0; i < columns * rows; ++i) {
        // The blue byte is compared with the source level; the loop then requires full alpha and a
        // red byte equal to blue.
        const int grey = int(back[std::size_t(i)] & 0xff);
        QVERIFY2(std::abs(grey - device[i]) <= tolerance, qPrintable(QStringLiteral("pixel %1: %2, not %3").arg(i).arg(grey).arg(device[i])));
        QCOMPARE(back[std::size_t(i)] >> 24, 0xffu);
        QCOMPARE(int((back[std::size_t(i)] >> 16) & 0xff), grey);
    }
}

void TestPickMaths::deviceAndLogicalPixels_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<double>("scale");

    QTest::newRow("scale 1") << 0 << 1.0;
    QTest::newRow("scale 1.5") << 0 << 1.5;
    QTest::newRow("scale 2") << 0 << 2.0;
    QTest::newRow("scale 2, second monitor") << 1280 << 2.0;
    QTest::newRow("scale 1.25, second monitor") << 1920 << 1.25;
}

// Every device pixel has a logical position of its own, and maps back to itself.
void TestPickMaths::deviceAndLogicalPixels()
{
    QFETCH(int, origin);
    QFETCH(double, scale);
    // The monitor's origin maps to itself at every scale.
    QCOMPARE(LogicalFromDevice(origin, origin, scale), double(origin));
    double previous = -1e9;
    // Over 3000 device pixels, logical positions must rise strictly, so no two device pixels share
    // one, and each must map back to the same device pixel.
    for (int device = origin; device < origin + 3000; ++device) {
        const double logical = LogicalFromDevice(device, origin, scale);
        QVERIFY(logical > previous);
        previous = logical;
        QCOMPARE(DeviceFromLogical(logical, origin, scale), device);
    }
    // Offsets from the origin are divided by the scale: 1001 device pixels at scale 2 are 500.5
    // logical pixels.
    QCOMPARE(LogicalFromDevice(origin + 1001, origin, 2.0), origin + 500.5);
}

void TestPickMaths::keys_data()
{
    QTest::addColumn<std::uint32_t>("keysym");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<KeyAction>("expected");

    // The key codes are X11 keysyms. Arrows, including those on the keypad, nudge by one pixel,
    // and Shift makes the step 10.
    QTest::newRow("Left") << 0xff51u << false << KeyAction{KeyAction::Nudge, -1, 0};
    QTest::newRow("Right") << 0xff53u << false << KeyAction{KeyAction::Nudge, 1, 0};
    QTest::newRow("Up") << 0xff52u << false << KeyAction{KeyAction::Nudge, 0, -1};
    QTest::newRow("Down") << 0xff54u << false << KeyAction{KeyAction::Nudge, 0, 1};
    QTest::newRow("Shift+Left") << 0xff51u << true << KeyAction{KeyAction::Nudge, -10, 0};
    QTest::newRow("Shift+Down") << 0xff54u << true << KeyAction{KeyAction::Nudge, 0, 10};
    QTest::newRow("keypad Right") << 0xff98u << false << KeyAction{KeyAction::Nudge, 1, 0};
    QTest::newRow("Return") << 0xff0du << false << KeyAction{KeyAction::Pick};
    QTest::newRow("keypad Enter") << 0xff8du << false << KeyAction{KeyAction::Pick};
    // Return, keypad Enter and Space pick; Shift does not change Space.
    QTest::newRow("Space") << 0x20u << false << KeyAction{KeyAction::Pick};
    QTest::newRow("Shift+Space") << 0x20u << true << KeyAction{KeyAction::Pick};
    QTest::newRow("Escape") << 0xff1bu << false << KeyAction{KeyAction::Cancel};
    // Keys with no role, Shift itself among them, give a default KeyAction, which the test
    // compares against.
    QTest::newRow("a letter") << 0x61u << false << KeyAction{};
    QTest::newRow("Shift itself") << 0xffe1u << true << KeyAction{};
    // Plus, the unshifted "=" on the same key, and keypad plus all zoom in; minus zooms out.
    QTest::newRow("plus") << 0x2bu << true << KeyAction{KeyAction::Zoom, 1};
    QTest::newRow("equal, on the plus key") << 0x3du << false << KeyAction{KeyAction::Zoom, 1};
    QTest::newRow("keypad plus") << 0xffabu << false << KeyAction{KeyAction::Zoom, 1};
    QTest::newRow("minus") << 0x2du << false << KeyAction{KeyAction::Zoom, -1};
    QTest::newRow("keypad minus") << 0xffadu << false << KeyAction{KeyAction::Zoom, -1};
    // Digit keys set the aperture only for sides 1, 3, 5 and 7, so "2" does nothing.
    QTest::newRow("1") << 0x31u << false << KeyAction{KeyAction::Aperture, 1};
    QTest::newRow("3") << 0x33u << false << KeyAction{KeyAction::Aperture, 3};
    QTest::newRow("keypad 5") << 0xffb5u << false << KeyAction{KeyAction::Aperture, 5};
    QTest::newRow("7") << 0x37u << false << KeyAction{KeyAction::Aperture, 7};
    QTest::newRow("2 chooses nothing") << 0x32u << false << KeyAction{};
}

void TestPickMaths::keys()
{
    QFETCH(std::uint32_t, keysym);
    QFETCH(bool, shift);
    // The keysym is first turned into a PickKey, and the action then depends on it and on Shift.
    QTEST(ActionForKey(PickKeyFromKeysym(keysym), shift), "expected");
}

void TestPickMaths::colorFromPixel_data()
{
    QTest::addColumn<std::uint32_t>("value");
    QTest::addColumn<std::uint32_t>("red");
    QTest::addColumn<std::uint32_t>("green");
    QTest::addColumn<std::uint32_t>("blue");
    QTest::addColumn<colour::LongColor>("expected");

    // Each channel is taken through its mask and scaled to 8 bits, so swapping the red and blue
    // masks reads the reversed value as the same colour.
    QTest::newRow("24-bit RGB") << 0x00c81e5au << 0xff0000u << 0xff00u << 0xffu << colour::Compose(200, 30, 90);
    QTest::newRow("24-bit BGR") << 0x005a1ec8u << 0xffu << 0xff00u << 0xff0000u << colour::Compose(200, 30, 90);
    // Bits outside the three masks, such as this top byte, do not affect the colour.
    QTest::newRow("32-bit, alpha byte ignored") << 0xff010203u << 0xff0000u << 0xff00u << 0xffu
                                                << colour::Compose(1, 2, 3);
    QTest::newRow("16-bit 565 white") << 0xffffu << 0xf800u << 0x07e0u << 0x001fu << colour::White;
    QTest::newRow("16-bit 565 black") << 0x0000u << 0xf800u << 0x07e0u << 0x001fu << colour::Black;
    QTest::newRow("16-bit 565 pure green") << 0x07e0u << 0xf800u << 0x07e0u << 0x001fu << colour::Compose(0, 255, 0);
    // Red is the top 5 bits, 10000 or 16 of 31: 16 x 255 / 31 = 131.6, which rounds to 132.
    QTest::newRow("16-bit 565 half red") << 0x8000u << 0xf800u << 0x07e0u << 0x001fu << colour::Compose(132, 0, 0);
    // Ten bits of red at full scale become 255.
    QTest::newRow("30-bit deep colour") << 0x3ff00000u << 0x3ff00000u << 0xffc00u << 0x3ffu << colour::Compose(255, 0, 0);
}

void TestPickMaths::colorFromPixel()
{
    QFETCH(std::uint32_t, value);
    QFETCH(std::uint32_t, red);
    QFETCH(std::uint32_t, green);
    QFETCH(std::uint32_t, blue);
    QTEST(ColorFromPixel(value, red, green, blue), "expected");
}

void TestPickMaths::contrastingColor_data()
{
    QTest::addColumn<colour::LongColor>("color");
    QTest::addColumn<colour::LongColor>("expected");

    // Light colours get black and dark ones get white; the two grey rows place the switch between
    // 127 and 128.
    QTest::newRow("white") << colour::White << colour::Black;
    QTest::newRow("black") << colour::Black << colour::White;
    QTest::newRow("yellow") << colour::Compose(255, 255, 0) << colour::Black;
    QTest::newRow("pure blue") << colour::Compose(0, 0, 255) << colour::White;
    QTest::newRow("mid grey") << colour::Compose(128, 128, 128) << colour::Black;
    QTest::newRow("just below mid grey") << colour::Compose(127, 127, 127) << colour::White;
}

void TestPickMaths::contrastingColor()
{
    QFETCH(colour::LongColor, color);
    QTEST(ContrastingColor(color), "expected");
}

// No application object is created, since these tests open no window.
QTEST_APPLESS_MAIN(TestPickMaths)
#include "tst_pickmaths.moc"
