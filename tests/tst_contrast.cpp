/*
 * Checks the WCAG contrast functions against worked values: relative luminance, the contrast ratio
 * of two colours, its text rounded down to hundredths, pass or fail per level, and the report
 * built from them. Each data-driven slot reads the rows of its _data method by column name, so
 * QFETCH names must match the addColumn names. Colours enter as hex text through Hex, and the pass
 * strings rely on ContrastLevels yielding the levels in the order the column comment gives.
 */
#include "colour/contrast.h"

#include <QTest>

#include <cmath>

using namespace colour;

namespace {

// Turns the six-digit hex literals of the data tables into a LongColor; the result of HexToColor
// is taken with operator* on the understanding that every literal passed here parses.
LongColor Hex(const char *text)
{
    const std::string ascii(text);
    return *HexToColor(Text(ascii.begin(), ascii.end()));
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void luminance_data();
    void luminance();
    void luminanceRisesWithEveryChannel();
    void ratio_data();
    void ratio();
    void hundredthsRoundDown_data();
    void hundredthsRoundDown();
    void shownRatioAgreesWithLevels();
    void report();
};

void TestContrast::luminance_data()
{
    // Expected values worked out in 40-digit arithmetic from WCAG's definition.
    QTest::addColumn<QString>("color");
    QTest::addColumn<double>("expected");
    QTest::newRow("black") << "#000000" << 0.0;
    QTest::newRow("white") << "#FFFFFF" << 1.0;
    QTest::newRow("red") << "#FF0000" << 0.2126;
    QTest::newRow("green") << "#00FF00" << 0.7152;
    QTest::newRow("blue") << "#0000FF" << 0.0722;
    QTest::newRow("mid grey") << "#808080" << 0.21586050011389916;
    QTest::newRow("orange") << "#FF8000" << 0.36698342968146068;
    // 10 / 255 lies below the 0.04045 threshold, 11 / 255 above it.
    QTest::newRow("last linear step") << "#0A0A0A" << 0.0030352698354883749;
    QTest::newRow("first power step") << "#0B0B0B" << 0.0033465357638991585;
}

void TestContrast::luminance()
{
    QFETCH(QString, color);
    QFETCH(double, expected);
    const double luminance = RelativeLuminance(Hex(color.toLatin1().constData()));
    // The tolerance of 1e-15 leaves room only for rounding in the last bits; 17 significant digits
    // in the message are enough to tell any two doubles apart.
    QVERIFY2(std::fabs(luminance - expected) < 1e-15, qPrintable(QString::number(luminance, 'g', 17)));
}

void TestContrast::luminanceRisesWithEveryChannel()
{
    // For each of the three channels, every colour up to White whose tested channel is zero serves
    // as a base, and that channel is raised from 1 to 255 on it; luminance must strictly rise at
    // each step, which also covers the join between the linear and power pieces.
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        for (LongColor others = 0; others <= White; others += 1) {
            if ((others >> shift) & 0xFF)
                continue;
            double previous = RelativeLuminance(others);
            for (int value = 1; value < 256; ++value) {
                const double next = RelativeLuminance(others | (value << shift));
                if (!(next > previous))
                    QFAIL(qPrintable(QStringLiteral("channel %1 at %2 in colour %3").arg(channel).arg(value).arg(others)));
                previous = next;
            }
        }
    }
}

void TestContrast::ratio_data()
{
    // Expected texts from the exact ratios (40 digits). The pairs near 4.5, 3 and 7 are the sRGB
    // colours closest to each threshold against white or black, a search over the whole cube
    // found: all within a millionth of it.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("text");
    // The 4.54 row gives P-PPP, so AA normal and AAA large need 4.5, AAA normal needs 7, and AA
    // large and graphics need 3.
    QTest::addColumn<QString>("passes"); // AA, AAA normal; AA, AAA large; graphics
    QTest::newRow("equal colours") << "#FF8000" << "#FF8000" << "1.00:1" << "-----";
    QTest::newRow("black on white") << "#000000" << "#FFFFFF" << "21.00:1" << "PPPPP";
    QTest::newRow("white on black") << "#FFFFFF" << "#000000" << "21.00:1" << "PPPPP";
    QTest::newRow("767676 on white") << "#767676" << "#FFFFFF" << "4.54:1" << "P-PPP";
    QTest::newRow("777777 on white") << "#777777" << "#FFFFFF" << "4.47:1" << "--P-P";
    QTest::newRow("595959 on white") << "#595959" << "#FFFFFF" << "7.00:1" << "PPPPP";
    QTest::newRow("red on white") << "#FF0000" << "#FFFFFF" << "3.99:1" << "--P-P";
    QTest::newRow("blue on yellow") << "#0000FF" << "#FFFF00" << "8.00:1" << "PPPPP";
    QTest::newRow("blue on beige") << "#2E6DA4" << "#F5F5DC" << "4.94:1" << "P-PPP";
    // 4.499999851 and 4.500000635 against white; 4.499999932 and 4.500000660 against black.
    QTest::newRow("just below 4.5, white") << "#9A6C5A" << "#FFFFFF" << "4.49:1" << "--P-P";
    QTest::newRow("just above 4.5, white") << "#7C7290" << "#FFFFFF" << "4.50:1" << "P-PPP";
    QTest::newRow("just below 4.5, black") << "#458301" << "#000000" << "4.49:1" << "--P-P";
    QTest::newRow("just above 4.5, black") << "#9D5D9F" << "#000000" << "4.50:1" << "P-PPP";
    // 2.999999768 and 3.000000193 against white; 2.999999874 and 3.000000561 against black.
    QTest::newRow("just below 3, white") << "#989A30" << "#FFFFFF" << "2.99:1" << "-----";
    QTest::newRow("just above 3, white") << "#E969A1" << "#FFFFFF" << "3.00:1" << "--P-P";
    QTest::newRow("just below 3, black") << "#33642C" << "#000000" << "2.99:1" << "-----";
    QTest::newRow("just above 3, black") << "#960FB1" << "#000000" << "3.00:1" << "--P-P";
    // 6.999998691 and 7.000000295 against white.
    QTest::newRow("just below 7, white") << "#960FB1" << "#FFFFFF" << "6.99:1" << "P-PPP";
    QTest::newRow("just above 7, white") << "#33642C" << "#FFFFFF" << "7.00:1" << "PPPPP";
}

void TestContrast::ratio()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, text);
    QFETCH(QString, passes);
    const LongColor a = Hex(first.toLatin1().constData());
    const LongColor b = Hex(second.toLatin1().constData());
    const double ratio = ContrastRatio(a, b);
    QCOMPARE(ContrastRatio(b, a), ratio);
    QCOMPARE(QString::fromStdString(ContrastText(ratio)), text);
    QString judged;
    // The string is built in ContrastLevels order, so it matches the column only while that order
    // stays AA normal, AAA normal, AA large, AAA large, graphics.
    for (const ContrastLevel level : ContrastLevels)
        judged += PassesContrast(ratio, level) ? 'P' : '-';
    QCOMPARE(judged, passes);
}

void TestContrast::hundredthsRoundDown_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << 1.0 << 100;
    QTest::newRow("21") << 21.0 << 2100;
    QTest::newRow("just below 21") << std::nextafter(21.0, 0.0) << 2099;
    QTest::newRow("4.5") << 4.5 << 450;
    QTest::newRow("just below 4.5") << std::nextafter(4.5, 0.0) << 449;
    QTest::newRow("3") << 3.0 << 300;
    QTest::newRow("just below 3") << std::nextafter(3.0, 0.0) << 299;
    QTest::newRow("7") << 7.0 << 700;
    QTest::newRow("just below 7") << std::nextafter(7.0, 0.0) << 699;
    QTest::newRow("4.479") << 4.479 << 447;
    // The double written 1.17 lies just below 1.17, yet times 100 it rounds to exactly 117.
    QTest::newRow("double nearest 1.17") << 1.17 << 116;
    QTest::newRow("just above 1.17") << std::nextafter(1.17, 2.0) << 117;
    // Ratios outside 1 to 21 are clamped to 100 and 2100, and NaN falls to the bottom, 100.
    QTest::newRow("below 1") << 0.5 << 100;
    QTest::newRow("above 21") << 22.0 << 2100;
    QTest::newRow("not a number") << std::nan("") << 100;
}

void TestContrast::hundredthsRoundDown()
{
    QFETCH(double, ratio);
    QFETCH(int, expected);
    QCOMPARE(ContrastHundredths(ratio), expected);
}

void TestContrast::shownRatioAgreesWithLevels()
{
    // Every grey against white, black and mid grey: a ratio shown at or above a level's
    // minimum passes it, one shown below fails it.
    for (const LongColor partner : {White, Black, Compose(128, 128, 128)}) {
        for (int grey = 0; grey < 256; ++grey) {
            const double ratio = ContrastRatio(Compose(grey, grey, grey), partner);
            const int shown = ContrastHundredths(ratio);
            // shown must equal floor(ratio × 100): it is no more than the product and within one
            // of it, and the 1e-9 slack absorbs the rounding of the multiplication.
            QVERIFY(shown <= ratio * 100 + 1e-9 && ratio * 100 < shown + 1 + 1e-9);
            for (const ContrastLevel level : ContrastLevels)
                QCOMPARE(PassesContrast(ratio, level), shown >= std::lround(ContrastMinimum(level) * 100));
        }
    }
}

void TestContrast::report()
{
    // The shown ratio comes first, then one line per level in ContrastLevels order; at 4.47:1 only
    // the two 3:1 levels pass.
    QCOMPARE(QString::fromStdString(ContrastReport(Hex("#777777"), White)),
        QStringLiteral("4.47:1\n"
                       "AA normal text: fail\n"
                       "AAA normal text: fail\n"
                       "AA large text: pass\n"
                       "AAA large text: fail\n"
                       "graphics 3:1: pass\n"));
}

QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
