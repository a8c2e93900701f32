// The arithmetic of picking from the screen, without a window: the loupe's place beside the
// hot spot, its size, device and logical pixels, the keys and raw pixel values.

#include "screenpick/pickmaths.h"

#include <QTest>

using namespace screenpick;

Q_DECLARE_METATYPE(screenpick::DevicePoint)
Q_DECLARE_METATYPE(screenpick::DeviceRect)
Q_DECLARE_METATYPE(screenpick::PickKey)
Q_DECLARE_METATYPE(screenpick::KeyAction)

class TestPickMaths : public QObject {
    Q_OBJECT

private slots:
    void loupePosition_data();
    void loupePosition();
    void loupeLayout_data();
    void loupeLayout();
    void deviceAndLogicalPixels_data();
    void deviceAndLogicalPixels();
    void keys_data();
    void keys();
    void colorFromPixel_data();
    void colorFromPixel();
    void contrastingColor_data();
    void contrastingColor();
};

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
    QTest::newRow("exactly fits right") << DevicePoint{1160, 10} << primary << DevicePoint{1180, 30};
    QTest::newRow("one pixel past fitting right") << DevicePoint{1161, 10} << primary << DevicePoint{1041, 30};
    QTest::newRow("small monitor, corner") << DevicePoint{799, 599} << small << DevicePoint{679, 429};
}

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
    QCOMPARE(last.x + layout.cellSide + layout.border, layout.width());
    QVERIFY(last.y + layout.cellSide + layout.border + layout.textHeight == layout.height());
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
    QCOMPARE(LogicalFromDevice(origin, origin, scale), double(origin));
    double previous = -1e9;
    for (int device = origin; device < origin + 3000; ++device) {
        const double logical = LogicalFromDevice(device, origin, scale);
        QVERIFY(logical > previous);
        previous = logical;
        QCOMPARE(DeviceFromLogical(logical, origin, scale), device);
    }
    QCOMPARE(LogicalFromDevice(origin + 1001, origin, 2.0), origin + 500.5);
}

void TestPickMaths::keys_data()
{
    QTest::addColumn<std::uint32_t>("keysym");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<KeyAction>("expected");

    QTest::newRow("Left") << 0xff51u << false << KeyAction{KeyAction::Nudge, -1, 0};
    QTest::newRow("Right") << 0xff53u << false << KeyAction{KeyAction::Nudge, 1, 0};
    QTest::newRow("Up") << 0xff52u << false << KeyAction{KeyAction::Nudge, 0, -1};
    QTest::newRow("Down") << 0xff54u << false << KeyAction{KeyAction::Nudge, 0, 1};
    QTest::newRow("Shift+Left") << 0xff51u << true << KeyAction{KeyAction::Nudge, -10, 0};
    QTest::newRow("Shift+Down") << 0xff54u << true << KeyAction{KeyAction::Nudge, 0, 10};
    QTest::newRow("keypad Right") << 0xff98u << false << KeyAction{KeyAction::Nudge, 1, 0};
    QTest::newRow("Return") << 0xff0du << false << KeyAction{KeyAction::Pick};
    QTest::newRow("keypad Enter") << 0xff8du << false << KeyAction{KeyAction::Pick};
    QTest::newRow("Space") << 0x20u << false << KeyAction{KeyAction::Pick};
    QTest::newRow("Shift+Space") << 0x20u << true << KeyAction{KeyAction::Pick};
    QTest::newRow("Escape") << 0xff1bu << false << KeyAction{KeyAction::Cancel};
    QTest::newRow("a letter") << 0x61u << false << KeyAction{};
    QTest::newRow("Shift itself") << 0xffe1u << true << KeyAction{};
}

void TestPickMaths::keys()
{
    QFETCH(std::uint32_t, keysym);
    QFETCH(bool, shift);
    QTEST(ActionForKey(PickKeyFromKeysym(keysym), shift), "expected");
}

void TestPickMaths::colorFromPixel_data()
{
    QTest::addColumn<std::uint32_t>("value");
    QTest::addColumn<std::uint32_t>("red");
    QTest::addColumn<std::uint32_t>("green");
    QTest::addColumn<std::uint32_t>("blue");
    QTest::addColumn<colour::LongColor>("expected");

    QTest::newRow("24-bit RGB") << 0x00c81e5au << 0xff0000u << 0xff00u << 0xffu << colour::Compose(200, 30, 90);
    QTest::newRow("24-bit BGR") << 0x005a1ec8u << 0xffu << 0xff00u << 0xff0000u << colour::Compose(200, 30, 90);
    QTest::newRow("32-bit, alpha byte ignored") << 0xff010203u << 0xff0000u << 0xff00u << 0xffu
                                                << colour::Compose(1, 2, 3);
    QTest::newRow("16-bit 565 white") << 0xffffu << 0xf800u << 0x07e0u << 0x001fu << colour::White;
    QTest::newRow("16-bit 565 black") << 0x0000u << 0xf800u << 0x07e0u << 0x001fu << colour::Black;
    QTest::newRow("16-bit 565 pure green") << 0x07e0u << 0xf800u << 0x07e0u << 0x001fu << colour::Compose(0, 255, 0);
    QTest::newRow("16-bit 565 half red") << 0x8000u << 0xf800u << 0x07e0u << 0x001fu << colour::Compose(132, 0, 0);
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

QTEST_APPLESS_MAIN(TestPickMaths)
#include "tst_pickmaths.moc"
