// The gradient square in the palette area, the hue bar beside it and the gradient strip in the
// big swatch, driven with real mouse clicks and typing on the main window.

#include "pickerfixture.h"
#include "testenvironment.h"

#include "colour/depth.h"
#include "colour/longcolor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWindow>

#include <memory>

using colour::Compose;
using colour::LongColor;
using toolkit::PictureBox;

namespace {

// A neutral colour with all three channels set to level; Grey(127) is Compose(127, 127, 127).
constexpr LongColor Grey(int level)
{
    return Compose(level, level, level);
}

LongColor Inverted(LongColor color)
{
    // XOR with White, the colour the ruler is expected to paint in place of color; the
    // black-to-white strip test checks the same ruler directly as Grey(255 - x).
    return color ^ White;
}

// The strip's ruler at 96 dpi: a line across at y = 26 and nine ticks from y = 21 to 25.
constexpr int RulerY = 26;
// First row of the ticks; the rows from TickTop up to RulerY - 1 are inverted only in tick
// columns.
constexpr int TickTop = 21;
// Nine columns, 25, 51, 77 and so on up to 233, every 26 pixels: 51 gives (51 - 25) % 26 == 0, a
// tick, while 52 leaves 1 and is not a tick.
bool IsTickColumn(int x)
{
    return x >= 25 && x <= 233 && (x - 25) % 26 == 0;
}

// The widget point over pixel (x, y) of a picture box's inner area.
QPoint Inner(const PictureBox *box, int x, int y)
{
    // Adds the border width to both coordinates, so with a border of 2 the inner pixel (0, 0) is
    // the widget point (2, 2); every expected picture pixel in these tests is given in inner
    // coordinates.
    return {x + box->borderWidth(), y + box->borderWidth()};
}

void ClickInner(PictureBox *box, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = {})
{
    // Clicks at inner pixel (x, y) with the chosen button and modifiers, which default to the left
    // button and no modifier.
    ClickAt(box, Inner(box, x, y), button, modifiers);
}

// A channel of a strip column, ((255 - i) * c1 + i * c2) / 255 rounded to the nearest integer.
int BlendChannel(int c1, int c2, int i)
{
    // Adding 255 before dividing 2N by 510 gives N / 255 + 0.5 truncated. For red 255 to blue 0 at
    // i = 128 this is (2 * 127 * 255 + 255) / 510 = 127, and for 0 to 255 it is 128, which
    // together make the Compose(127, 0, 128) checked in the middle of a red-to-blue strip.
    return (2 * ((255 - i) * c1 + i * c2) + 255) / 510;
}

LongColor Blend(LongColor left, LongColor right, int i)
{
    // Blends each channel on its own; i = 0 returns left exactly and i = 255 returns right
    // exactly.
    return Compose(BlendChannel(colour::RedOf(left), colour::RedOf(right), i),
                   BlendChannel(colour::GreenOf(left), colour::GreenOf(right), i),
                   BlendChannel(colour::BlueOf(left), colour::BlueOf(right), i));
}

// An inner-area position and the colour expected there, for data rows that list sample pixels.
struct Pixel {
    QPoint at;
    LongColor color;
};
using Pixels = QList<Pixel>;

// Restores an environment variable however the test ends.
class EnvironmentOverride {
public:
    // Keeps the old bytes first, then sets the variable to value in QFile::encodeName's file-name
    // encoding, so a folder name with non-ASCII letters reaches the environment spelled as the
    // file system expects.
    EnvironmentOverride(const char *name, const QString &value)
        : m_name(name)
        , m_saved(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    // Runs when the object leaves scope, including when a failed QCOMPARE or QVERIFY returns
    // early, so the next test row sees the saved value again.
    ~EnvironmentOverride() { qputenv(m_name, m_saved); }
    // Not copyable, so each saved value is put back only once.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    // Only the pointer is kept; every caller passes a string literal, which outlives the object.
    const char *m_name;
    QByteArray m_saved;
};

QStringList EntriesOf(const QString &folder)
{
    // Lists hidden and system entries too, but not . and .., so any file a build leaves behind
    // changes the list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Lets QTest columns and QFETCH carry Pixel and Pixels values.
Q_DECLARE_METATYPE(Pixel)
Q_DECLARE_METATYPE(Pixels)

class TestGradients : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gradientSquare_data();
    void gradientSquare();
    void webSafeSquareHasOnlyWebSafeChannels();
    void buildLeavesNoTemporaryFile();
    void temporaryFolderWithAnyName();
    void unusableTemporaryFolder_data();
    void unusableTemporaryFolder();

    void hueBarPicksRowColour_data();
    void hueBarPicksRowColour();
    void hueBarWithModifierDrawsStrip_data();
    void hueBarWithModifierDrawsStrip();
    void hueBarReleasedOutsideChangesNothing_data();
    void hueBarReleasedOutsideChangesNothing();
    void hueBarRebuildsSquareOnlyWithGradientChosen_data();
    void hueBarRebuildsSquareOnlyWithGradientChosen();

    void stripBlackToWhiteWithRuler();
    void stripFromEachSource_data();
    void stripFromEachSource();
    void clickOnStripTakesPixel_data();
    void clickOnStripTakesPixel();
    void stripDisappearsWithNextColour_data();
    void stripDisappearsWithNextColour();

private:
    void openPanel();
    void chooseGradient();

    // Owns the window under test; init creates it and cleanup destroys it, so no state carries
    // over between rows.
    std::unique_ptr<frmColorPicker> m_window;
    // Child controls looked up by object name in init; they belong to m_window and are valid only
    // until cleanup resets it.
    PictureBox *m_lbColor = nullptr;
    PictureBox *m_pcMain = nullptr;
    PictureBox *m_pcVertical = nullptr;
};

void TestGradients::init()
{
    // QtTest calls init before each test function and each data row, so each one starts from a
    // freshly started picker.
    m_window = StartPicker();
    m_lbColor = Control<PictureBox>(m_window.get(), QStringLiteral("lbColor"));
    m_pcMain = Control<PictureBox>(m_window.get(), QStringLiteral("pcMain"));
    m_pcVertical = Control<PictureBox>(m_window.get(), QStringLiteral("pcVertical"));
}

void TestGradients::cleanup()
{
    // A busy pointer still set after a test fails the test here, before the window is destroyed.
    QVERIFY(!QApplication::overrideCursor());
    m_window.reset();
}

void TestGradients::openPanel()
{
    // btPalette opens the palette area, which the window shows by widening to PanelOpenWidth; the
    // square and hue bar tests need this area open.
    Click(Control(m_window.get(), QStringLiteral("btPalette")));
    QCOMPARE(m_window->Width(), frmColorPicker::PanelOpenWidth);
}

void TestGradients::chooseGradient()
{
    // opPal0 is the palette option these tests treat as the gradient square; the check confirms
    // that the click took effect.
    auto *gradient = Control<QRadioButton>(m_window.get(), QStringLiteral("opPal0"));
    Click(gradient);
    QVERIFY(gradient->isChecked());
}

void TestGradients::gradientSquare_data()
{
    // decimal is typed into txCol0, and base is the colour each row expects from it, so "255" is
    // expected to become Red and "16777215" White.
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<LongColor>("base");
    QTest::addColumn<Pixels>("inner");

    // For a black base the sample at (254, 1) is only Grey(1), because the top row at x = 254 is
    // 255 - 254 = 1.
    QTest::newRow("black") << QStringLiteral("0") << Black
                           << Pixels{{{128, 128}, Grey(127)}, {{64, 192}, Grey(191)},
                                     {{200, 30}, Grey(55)}, {{254, 1}, Grey(1)}};
    QTest::newRow("white") << QStringLiteral("16777215") << White
                           << Pixels{{{128, 128}, Grey(191)}, {{64, 192}, Grey(207)},
                                     {{200, 30}, Grey(231)}, {{254, 1}, Grey(254)}};
    QTest::newRow("red") << QStringLiteral("255") << Red
                         << Pixels{{{128, 128}, Compose(191, 127, 127)}, {{64, 192}, Compose(207, 191, 191)},
                                   {{200, 30}, Compose(231, 55, 55)}, {{254, 1}, Compose(254, 1, 1)}};
}

// White down the left, a grey ramp along the bottom, white to the base colour along the top,
// black to the base colour up the right.
void TestGradients::gradientSquare()
{
    QFETCH(QString, decimal);
    QFETCH(LongColor, base);
    QFETCH(Pixels, inner);

    Enter(m_window.get(), "txCol0", decimal);
    openPanel();
    chooseGradient();

    // The four corners: white at both left corners, the base at the top right and black at the
    // bottom right.
    QCOMPARE(m_pcMain->point(QPointF(0, 0)), White);
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), base);
    QCOMPARE(m_pcMain->point(QPointF(0, 255)), White);
    QCOMPARE(m_pcMain->point(QPointF(255, 255)), Black);
    // Top row, x * channel / 255 rounded plus 255 - x. For a red base at x = 128 the red channel
    // is 128 + 127 = 255 and the other two are 0 + 127 = 127.
    const auto topRow = [](int x, int channel) {
        return (2 * x * channel + 255) / 510 + 255 - x;
    };
    // Right column, (255 - y) * channel / 255 rounded: y = 0 gives the channel itself, y = 255
    // gives 0, and y = 128 with channel 255 gives 127.
    const auto rightColumn = [](int y, int channel) { return (2 * (255 - y) * channel + 255) / 510; };
    // Checks all four edges at each of the 256 positions; the bottom row falls from 255 at x = 0
    // to 0 at x = 255.
    for (int n = 0; n < 256; ++n) {
        QCOMPARE(m_pcMain->point(QPointF(0, n)), White);
        QCOMPARE(m_pcMain->point(QPointF(n, 255)), Grey(255 - n));
        QCOMPARE(m_pcMain->point(QPointF(n, 0)),
                 Compose(topRow(n, colour::RedOf(base)), topRow(n, colour::GreenOf(base)),
                         topRow(n, colour::BlueOf(base))));
        QCOMPARE(m_pcMain->point(QPointF(255, n)),
                 Compose(rightColumn(n, colour::RedOf(base)), rightColumn(n, colour::GreenOf(base)),
                         rightColumn(n, colour::BlueOf(base))));
    }
    for (const Pixel &pixel : inner)
        QCOMPARE(m_pcMain->point(pixel.at), pixel.color);

    // What the box paints is that picture.
    const QImage shown = m_pcMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts the 256 by 256 inner area out of the grab at the border offset.
    QCOMPARE(shown.copy(QRect(Inner(m_pcMain, 0, 0), QSize(256, 256))), m_pcMain->image());
}

void TestGradients::webSafeSquareHasOnlyWebSafeChannels()
{
    // A base colour that is not web safe, typed as hex into txCol1.
    Enter(m_window.get(), "txCol1", QStringLiteral("#1E3C5A"));
    openPanel();
    chooseGradient();
    // A web-safe channel is a multiple of 51, that is one of 0, 51, 102, 153, 204 and 255.
    const auto webSafe = [](LongColor color) {
        return colour::RedOf(color) % 51 == 0 && colour::GreenOf(color) % 51 == 0
            && colour::BlueOf(color) % 51 == 0;
    };
    const auto allWebSafe = [&] {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (!webSafe(m_pcMain->point(QPointF(x, y))))
                    return false;
        return true;
    };
    // Before the depth changes, at least one pixel must fail this check; otherwise the later check
    // would prove nothing.
    QVERIFY(!allWebSafe());

    auto *webSafeDepth = Control<QRadioButton>(m_window.get(), QStringLiteral("opModify2"));
    // opModify2 switches to the web-safe depth, and the square is expected to change with it
    // without another hue click.
    Click(webSafeDepth);
    QVERIFY(webSafeDepth->isChecked());
    QVERIFY(allWebSafe());
    // The top right now holds the base reduced to the web-safe depth; white and black, 255 and 0,
    // are already web safe and stay as they were.
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), Compose(0, 51, 51));
    QCOMPARE(m_pcMain->point(QPointF(0, 128)), White);
    QCOMPARE(m_pcMain->point(QPointF(255, 255)), Black);
}

void TestGradients::buildLeavesNoTemporaryFile()
{
    // Snapshot of the temporary folder, taken before the square is built.
    const QString folder = QDir::tempPath();
    const QStringList before = EntriesOf(folder);
    const QImage white = m_pcMain->image();
    openPanel();
    chooseGradient();
    // Row 85 of the hue bar picks blue, which with the gradient chosen rebuilds the square for
    // blue.
    ClickInner(m_pcVertical, 5, 85);
    QVERIFY(m_pcMain->image() != white);
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), Blue);
    // The build must neither add nor remove entries in the temporary folder.
    QCOMPARE(EntriesOf(folder), before);
}

void TestGradients::temporaryFolderWithAnyName()
{
    // A folder name with a space and non-ASCII letters; mkpath also succeeds when the folder
    // already exists.
    const QString folder = QDir::tempPath() + QStringLiteral("/Färg ünd 色");
    QVERIFY(QDir().mkpath(folder));
    // The build is expected to take its temporary folder from TMPDIR; the override lasts until the
    // test returns.
    const EnvironmentOverride tmpdir("TMPDIR", folder);
    openPanel();
    chooseGradient();
    ClickInner(m_pcVertical, 5, 85);
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), Blue);
    // Nothing may be left in the new folder after the build.
    QCOMPARE(EntriesOf(folder), QStringList());
}

void TestGradients::unusableTemporaryFolder_data()
{
    // Each path is relative to the usable temporary folder: one below the regular file the test
    // makes, the file itself, and one below a folder that does not exist.
    QTest::addColumn<QString>("folder");
    QTest::newRow("below a regular file") << QStringLiteral("file/sub");
    QTest::newRow("a regular file") << QStringLiteral("file");
    QTest::newRow("missing") << QStringLiteral("missing/sub");
}

// The square cannot be built: the old one stays, the busy pointer goes and the window says so
// once, naming the folder. Once the folder is usable again the next build works. Chosen over a
// grid, the option goes back to the grid that stays.
void TestGradients::unusableTemporaryFolder()
{
    QFETCH(QString, folder);
    // Read before any override, so it names the real temporary folder.
    const QString usable = QDir::tempPath();
    // The empty file named "file" makes the first two rows point at, or into, a regular file.
    QFile regularFile(usable + QStringLiteral("/file"));
    QVERIFY(regularFile.open(QIODevice::WriteOnly));
    regularFile.close();

    openPanel();
    chooseGradient();
    // The square built when the gradient was chosen, before any hue click.
    const QImage whiteSquare = m_pcMain->image();
    {
        // This inner block makes the override end at its closing brace, so the final build below
        // sees the usable folder again.
        const QString unusable = usable + QLatin1Char('/') + folder;
        const EnvironmentOverride tmpdir("TMPDIR", unusable);
        // Each failed build is expected to log a warning naming the folder. escape makes the path
        // match literally, and QtTest fails the test if an expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(unusable)));
        ClickInner(m_pcVertical, 5, 85);
        // The picked colour is still shown; only the square keeps its old picture.
        QCOMPARE(ShownColor(m_window.get()), Blue);
        QCOMPARE(m_pcMain->image(), whiteSquare);
        QVERIFY(!QApplication::overrideCursor());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(unusable)));
        // A second failing build on row 170. After these two failures exactly one failureNotice
        // box must be a child of the window.
        ClickInner(m_pcVertical, 5, 170);
        const QList<QMessageBox *> notices = m_window->findChildren<QMessageBox *>(QStringLiteral("failureNotice"));
        QCOMPARE(notices.size(), 1);
        // The box's informative text must contain the unusable path; on failure that text is
        // printed.
        QVERIFY2(notices[0]->informativeText().contains(unusable), qPrintable(notices[0]->informativeText()));

        // opPal1, which shows a grid, is chosen while the folder is still unusable.
        auto *crossPlatform = Control<QRadioButton>(m_window.get(), QStringLiteral("opPal1"));
        Click(crossPlatform);
        const QImage grid = m_pcMain->image();
        // Choosing the gradient now fails to build, so the radio goes back to opPal1 and the grid
        // stays.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(unusable)));
        Click(Control(m_window.get(), QStringLiteral("opPal0")));
        QVERIFY(crossPlatform->isChecked());
        QCOMPARE(m_pcMain->image(), grid);
    }
    // With TMPDIR restored the gradient builds again, and row 170 gives green in the top right.
    chooseGradient();
    ClickInner(m_pcVertical, 5, 170);
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), Green);
    // Removes the file made above so that later tests find the folder as it was.
    QVERIFY(regularFile.remove());
}

void TestGradients::hueBarPicksRowColour_data()
{
    // row and column are inner pixels of the bar; column changes between rows while row alone
    // decides the colour.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<LongColor>("expected");
    QTest::newRow("top row, red") << 0 << 0 << Qt::LeftButton << Red;
    QTest::newRow("row 85, blue") << 85 << 9 << Qt::LeftButton << Blue;
    QTest::newRow("row 170, green") << 170 << 17 << Qt::LeftButton << Green;
    // Rows 0 and 255 both give red, while row 85 gives blue and row 170 gives green.
    QTest::newRow("bottom row, red") << 255 << 4 << Qt::LeftButton << Red;
    // The right and middle buttons pick the same way the left button does.
    QTest::newRow("right button") << 170 << 2 << Qt::RightButton << Green;
    QTest::newRow("middle button") << 85 << 12 << Qt::MiddleButton << Blue;
}

void TestGradients::hueBarPicksRowColour()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::MouseButton, button);
    QFETCH(LongColor, expected);

    openPanel();
    // The gradient is not chosen here; only the pick itself is checked.
    ClickInner(m_pcVertical, column, row, button);
    QCOMPARE(ShownColor(m_window.get()), expected);
    QCOMPARE(m_window->currentColor(), expected);
    // Without a modifier no strip is drawn, so the swatch stays plain.
    QVERIFY(ShowsPlainBackground(m_lbColor));
}

void TestGradients::hueBarWithModifierDrawsStrip_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Each modifier alone, and shift together with ctrl, draws a strip from the hue bar.
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("shift+ctrl") << (Qt::ShiftModifier | Qt::ControlModifier);
}

void TestGradients::hueBarWithModifierDrawsStrip()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    openPanel();
    // A plain click on row 0 makes red current, which becomes the left end of the strip.
    ClickInner(m_pcVertical, 5, 0);
    QCOMPARE(m_window->currentColor(), Red);

    // The modified click on row 85 shows blue and draws red to blue across the big swatch.
    ClickInner(m_pcVertical, 5, 85, Qt::LeftButton, modifiers);
    QCOMPARE(ShownColor(m_window.get()), Blue);
    QCOMPARE(m_lbColor->point(QPointF(0, 10)), Red);
    // Blend(Red, Blue, 128): red is (2 * 127 * 255 + 255) / 510 = 127 and blue is (2 * 128 * 255 +
    // 255) / 510 = 128.
    QCOMPARE(m_lbColor->point(QPointF(128, 10)), Compose(127, 0, 128));
    QCOMPARE(m_lbColor->point(QPointF(255, 10)), Blue);
    // The ruler line inverts the column under it.
    QCOMPARE(m_lbColor->point(QPointF(128, RulerY)), Inverted(Compose(127, 0, 128)));
}

void TestGradients::hueBarReleasedOutsideChangesNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("releaseAt"); // in pixels of the bar's inner area
    // Releases to the left of the bar, over the palette area, or below its 256 rows.
    QTest::newRow("over the palette area") << Qt::KeyboardModifiers() << QPoint(-40, 85);
    QTest::newRow("below the bar") << Qt::KeyboardModifiers() << QPoint(9, 265);
    QTest::newRow("ctrl, over the palette area") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(-40, 85);
}

void TestGradients::hueBarReleasedOutsideChangesNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, releaseAt);
    openPanel();
    chooseGradient();
    const QImage square = m_pcMain->image();
    const QImage swatch = m_lbColor->image();
    const LongColor shown = ShownColor(m_window.get());
    const LongColor current = m_window->currentColor();

    // Press, move and release are sent to the top-level window like real input, with positions in
    // window coordinates; the press is on row 85, which is blue.
    QWindow *handle = m_window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, modifiers, InWindow(m_pcVertical, Inner(m_pcVertical, 9, 85)));
    QTest::mouseMove(handle, InWindow(m_pcVertical, Inner(m_pcVertical, releaseAt.x(), releaseAt.y())));
    QTest::mouseRelease(handle, Qt::LeftButton, modifiers,
                        InWindow(m_pcVertical, Inner(m_pcVertical, releaseAt.x(), releaseAt.y())));

    // Nothing changes, with or without a modifier: the press alone neither picks a colour nor
    // draws a strip, and no busy pointer is left behind.
    QCOMPARE(ShownColor(m_window.get()), shown);
    QCOMPARE(m_window->currentColor(), current);
    QCOMPARE(m_lbColor->image(), swatch);
    QCOMPARE(m_pcMain->image(), square);
    QVERIFY(!QApplication::overrideCursor());
}

void TestGradients::hueBarRebuildsSquareOnlyWithGradientChosen_data()
{
    // gradient says whether opPal0 is chosen first; the "PC / MAC" row keeps the option the window
    // opens with.
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("gradient") << true << Qt::KeyboardModifiers();
    QTest::newRow("gradient, ctrl") << true << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("PC / MAC") << false << Qt::KeyboardModifiers();
}

void TestGradients::hueBarRebuildsSquareOnlyWithGradientChosen()
{
    QFETCH(bool, gradient);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    openPanel();
    if (gradient)
        chooseGradient();
    const QImage before = m_pcMain->image();

    // Row 170 picks green; with ctrl it also draws a strip, and the square is checked in both
    // cases.
    ClickInner(m_pcVertical, 5, 170, Qt::LeftButton, modifiers);
    // Without the gradient option the square's picture must not change.
    if (!gradient) {
        QCOMPARE(m_pcMain->image(), before);
        return;
    }
    QCOMPARE(m_pcMain->point(QPointF(255, 0)), Green);
    QCOMPARE(m_pcMain->point(QPointF(0, 0)), White);
    QCOMPARE(m_pcMain->point(QPointF(255, 255)), Black);
    // Right column at y = 128 for green: (2 * 127 * 255 + 255) / 510 = 127.
    QCOMPARE(m_pcMain->point(QPointF(255, 128)), Compose(0, 127, 0));
}

// Black to white: column i is (i, i, i) above the ruler; the ruler inverts what is under it.
void TestGradients::stripBlackToWhiteWithRuler()
{
    // pcSmall3 is expected to make black the current colour, the strip's left end.
    Click(Control(m_window.get(), QStringLiteral("pcSmall3")));
    QCOMPARE(m_window->currentColor(), Black);
    // A shift-click on pcSmall2 draws black to white and makes white current.
    Click(Control(m_window.get(), QStringLiteral("pcSmall2")), Qt::LeftButton, Qt::ShiftModifier);

    QCOMPARE(ShownColor(m_window.get()), White);
    QCOMPARE(m_window->currentColor(), White);
    for (int x = 0; x < 256; ++x) {
        // Blend(Black, White, x) is exactly x, because (2 * x * 255 + 255) / 510 rounds down to x.
        for (int y = 0; y < TickTop; ++y)
            QCOMPARE(m_lbColor->point(QPointF(x, y)), Grey(x));
        // In the tick rows only the nine tick columns are inverted, so x = 51 reads Grey(204) and
        // x = 52 reads Grey(52).
        for (int y = TickTop; y < RulerY; ++y)
            QCOMPARE(m_lbColor->point(QPointF(x, y)), IsTickColumn(x) ? Grey(255 - x) : Grey(x));
        // The ruler line inverts every column.
        QCOMPARE(m_lbColor->point(QPointF(x, RulerY)), Grey(255 - x));
    }
    // The digits sit below the ruler; the bottom row at the far left is left alone.
    QCOMPARE(m_lbColor->point(QPointF(3, 38)), Grey(3));
}

void TestGradients::stripFromEachSource_data()
{
    // source is the object name of the clicked control, webSafe chooses that depth first, and
    // strip says whether a strip is expected.
    QTest::addColumn<QString>("source");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<bool>("strip");

    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    // Adding ctrl on the swatch, or alt on a palette cell, to shift gives a pick without a strip.
    QTest::newRow("white swatch, shift") << QStringLiteral("pcSmall2") << shift << false << true;
    QTest::newRow("white swatch, shift+ctrl") << QStringLiteral("pcSmall2") << (shift | Qt::ControlModifier)
                                              << false << false;
    QTest::newRow("slot, shift") << QStringLiteral("lbSlot3") << shift << false << true;
    QTest::newRow("palette cell, shift") << QStringLiteral("pcMain") << shift << false << true;
    QTest::newRow("palette cell, shift+alt") << QStringLiteral("pcMain") << (shift | Qt::AltModifier) << false
                                             << false;
    // On the hue bar, alt or ctrl alone draws a strip.
    QTest::newRow("hue bar, alt") << QStringLiteral("pcVertical") << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << false << true;
    QTest::newRow("web safe, slot, shift") << QStringLiteral("lbSlot3") << shift << true << true;
    QTest::newRow("web safe, hue bar, ctrl") << QStringLiteral("pcVertical")
                                             << Qt::KeyboardModifiers(Qt::ControlModifier) << true << true;
}

// Every strip runs from the current colour at the left to the clicked colour at the right,
// reduced to the depth; the clicked colour is shown.
void TestGradients::stripFromEachSource()
{
    QFETCH(QString, source);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, webSafe);
    QFETCH(bool, strip);

    openPanel();
    // A slot with a colour in it: shown, then stored with a right click.
    Enter(m_window.get(), "txCol1", QStringLiteral("#2060A0"));
    Click(Control(m_window.get(), QStringLiteral("lbSlot3")), Qt::RightButton);
    // The web-safe depth is chosen after the slot is filled; the expected values below are reduced
    // with the same step.
    if (webSafe)
        Click(Control(m_window.get(), QStringLiteral("opModify2")));
    // This typed colour becomes the current colour, the strip's left end.
    Enter(m_window.get(), "txCol1", QStringLiteral("#E0C040"));
    const LongColor left = m_window->currentColor();

    // Most controls are clicked in their middle; the palette area and the hue bar need a chosen
    // pixel instead.
    auto *widget = Control(m_window.get(), source);
    QPoint at = widget->rect().center();
    LongColor target = colour::NoColor;
    if (source == QLatin1String("pcMain")) {
        at = Inner(m_pcMain, 40, 64);
        // The palette cell's colour is read from the picture before the click.
        target = m_pcMain->point(QPointF(40, 64));
    } else if (source == QLatin1String("pcVertical")) {
        at = Inner(m_pcVertical, 5, 170);
        target = Green;
    } else {
        // For swatches and slots, the target is the label's background colour.
        target = Control<toolkit::ColorLabel>(m_window.get(), source)->backColor();
    }
    // The ReduceColor step that matches the chosen depth radio.
    const int step = webSafe ? colour::DepthWebSafe : colour::Depth24Bit;
    // The colour the click is expected to show, reduced to the depth.
    const LongColor right = colour::ReduceColor(target, step);

    ClickAt(widget, at, Qt::LeftButton, modifiers);
    QCOMPARE(ShownColor(m_window.get()), right);
    // Without a strip the click only picks: the reduced colour becomes current and the swatch is
    // plain.
    if (!strip) {
        QCOMPARE(m_window->currentColor(), right);
        QVERIFY(ShowsPlainBackground(m_lbColor));
        return;
    }
    // The left end is the reduced current colour; the strip is checked in row 10, above the ticks,
    // and in the ruler row.
    QCOMPARE(m_lbColor->point(QPointF(0, 0)), colour::ReduceColor(left, step));
    QCOMPARE(m_lbColor->point(QPointF(255, 10)), right);
    for (int x = 0; x < 256; ++x) {
        // Each column blends the unreduced ends first and then reduces the result.
        const LongColor column = colour::ReduceColor(Blend(left, target, x), step);
        QCOMPARE(m_lbColor->point(QPointF(x, 10)), column);
        QCOMPARE(m_lbColor->point(QPointF(x, RulerY)), Inverted(column));
    }
}

void TestGradients::clickOnStripTakesPixel_data()
{
    // at is an inner pixel of the big swatch showing a black-to-white strip; expected is the pixel
    // found there.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<LongColor>("expected");

    const Qt::KeyboardModifiers none;
    QTest::newRow("column") << QPoint(100, 10) << Qt::LeftButton << none << false << Grey(100);
    // A right click with shift also takes the pixel rather than drawing a new strip.
    QTest::newRow("column, right button, shift") << QPoint(200, 15) << Qt::RightButton
                                                 << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << Grey(200);
    // On the ruler, column 100 reads 255 - 100 = 155. In the tick rows, column 51 is inverted to
    // 204 while column 52 stays 52.
    QTest::newRow("ruler line") << QPoint(100, RulerY) << Qt::LeftButton << none << false << Grey(155);
    QTest::newRow("tick") << QPoint(51, 23) << Qt::LeftButton << none << false << Grey(204);
    QTest::newRow("beside a tick") << QPoint(52, 23) << Qt::LeftButton << none << false << Grey(52);
    QTest::newRow("column, gradient chosen") << QPoint(60, 5) << Qt::LeftButton << none << true << Grey(60);
}

// A click in the big swatch takes the pixel under the pointer as the current colour, shows it
// plain and, with "Gradient" chosen, builds the square for it.
void TestGradients::clickOnStripTakesPixel()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, gradient);
    QFETCH(LongColor, expected);

    // The panel is opened only when the square is to be checked.
    if (gradient) {
        openPanel();
        chooseGradient();
    }
    // The same black-to-white strip as in stripBlackToWhiteWithRuler; the swatch must not be plain
    // before the click.
    Click(Control(m_window.get(), QStringLiteral("pcSmall3")));
    Click(Control(m_window.get(), QStringLiteral("pcSmall2")), Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(!ShowsPlainBackground(m_lbColor));

    ClickInner(m_lbColor, at.x(), at.y(), button, modifiers);
    QCOMPARE(m_window->currentColor(), expected);
    QCOMPARE(ShownColor(m_window.get()), expected);
    // pcSmall0 is expected to show the taken colour as well.
    QCOMPARE(Control<toolkit::ColorLabel>(m_window.get(), QStringLiteral("pcSmall0"))->backColor(), expected);
    QVERIFY(ShowsPlainBackground(m_lbColor));
    if (gradient)
        QCOMPARE(m_pcMain->point(QPointF(255, 0)), expected);
}

void TestGradients::stripDisappearsWithNextColour_data()
{
    // Three ways to pick the next colour: the black swatch, typing into txCol1, and a plain
    // hue-bar click on row 85.
    QTest::addColumn<QString>("next");
    QTest::newRow("black swatch") << QStringLiteral("pcSmall3");
    QTest::newRow("typed") << QStringLiteral("txCol1");
    QTest::newRow("hue bar") << QStringLiteral("pcVertical");
}

void TestGradients::stripDisappearsWithNextColour()
{
    QFETCH(QString, next);
    openPanel();
    Click(Control(m_window.get(), QStringLiteral("pcSmall3")));
    Click(Control(m_window.get(), QStringLiteral("pcSmall2")), Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(!ShowsPlainBackground(m_lbColor));

    if (next == QLatin1String("txCol1"))
        Enter(m_window.get(), "txCol1", QStringLiteral("#123456"));
    else if (next == QLatin1String("pcVertical"))
        ClickInner(m_pcVertical, 5, 85);
    else
        Click(Control(m_window.get(), next));
    QVERIFY(ShowsPlainBackground(m_lbColor));
    // The ruler row now shows the colour itself rather than its inverse, so no ruler is left.
    QCOMPARE(m_lbColor->point(QPointF(128, RulerY)), ShownColor(m_window.get()));
}

PICKER_GUI_TEST_MAIN(TestGradients)
#include "tst_gradients.moc"
