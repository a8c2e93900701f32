/*
 * Checks ReduceChannel, which moves a 0 to 255 channel value onto a grid of the given step or
 * fails, and ReduceColor, which applies a step to each channel of a packed colour. Fixed rows pin
 * single values, while sweeps over all 256 inputs check three things: output never falls as input
 * rises, reducing twice changes nothing, and a step yields a set number of distinct levels. Bad
 * input must fail with Failure::Overflow.
 */
#include "colour/depth.h"

#include <QTest>

#include <set>

using namespace colour;
using namespace core;

class TestDepth : public QObject {
    Q_OBJECT
private slots:
    void reduceChannel_data();
    void reduceChannel();
    void reductionIsStableAndMonotonic_data();
    void reductionIsStableAndMonotonic();
    void topStaysAtEveryStep_data();
    void topStaysAtEveryStep();
    void outOfRange();
    void reduceColor_data();
    void reduceColor();
};

void TestDepth::reduceChannel_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Values mostly drop to the multiple of step at or below them (step 8: 247 to 240), and 255 is
    // kept; under step 51 the value 254 goes up to 255, and a step of 1 changes nothing.
    const int cases[][3] = {
        {8, 7, 0}, {8, 8, 8}, {8, 247, 240}, {8, 248, 248}, {8, 254, 248}, {8, 255, 255},
        {51, 50, 0}, {51, 51, 51}, {51, 203, 153}, {51, 204, 204}, {51, 253, 204},
        {51, 254, 255}, {51, 255, 255}, {1, 0, 0}, {1, 254, 254}, {1, 255, 255},
    };
    for (const auto &[step, value, expected] : cases)
        QTest::addRow("step %d, %d", step, value) << step << value << expected;
}

void TestDepth::reduceChannel()
{
    QFETCH(int, step);
    QFETCH(int, value);
    // The value comes first and the step second; the result is checked for success before it is
    // read.
    const auto reduced = ReduceChannel(value, step);
    QVERIFY(reduced);
    QFETCH(int, expected);
    QCOMPARE(int(*reduced), expected);
}

void TestDepth::reductionIsStableAndMonotonic_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("levels");
    QTest::newRow("24-bit") << Depth24Bit << 256;
    QTest::newRow("16-bit") << Depth16Bit << 33;
    QTest::newRow("web safe") << DepthWebSafe << 6;
}

void TestDepth::reductionIsStableAndMonotonic()
{
    QFETCH(int, step);
    std::set<int> outputs;
    int previous = 0;
    for (int value = 0; value <= 255; ++value) {
        const int reduced = *ReduceChannel(value, step);
        QVERIFY2(reduced >= previous, qPrintable(QString::number(value)));
        QCOMPARE(int(*ReduceChannel(reduced, step)), reduced);
        QVERIFY(reduced == 255 || reduced % step == 0);
        outputs.insert(reduced);
        previous = reduced;
    }
    // The level count is the number of distinct outputs over all inputs; a step of 8 would give
    // the multiples 0 to 248 plus 255, 33 in all.
    QFETCH(int, levels);
    QCOMPARE(int(outputs.size()), levels);
}

// 255 stays 255 whatever the step, and the reduction stays stable and monotonic.
void TestDepth::topStaysAtEveryStep_data()
{
    QTest::addColumn<int>("step");
    for (const int step : {2, 3, 7, 9, 16, 50, 52, 100, 128, 200, 254, 255, 256, 1000})
        QTest::addRow("step %d", step) << step;
}

void TestDepth::topStaysAtEveryStep()
{
    QFETCH(int, step);
    QCOMPARE(int(*ReduceChannel(255, step)), 255);
    int previous = 0;
    for (int value = 0; value <= 255; ++value) {
        const auto reduced = ReduceChannel(value, step);
        QVERIFY(reduced);
        QVERIFY2(*reduced >= previous, qPrintable(QString::number(value)));
        QCOMPARE(int(*ReduceChannel(*reduced, step)), int(*reduced));
        previous = *reduced;
    }
}

void TestDepth::outOfRange()
{
    // A value outside 0 to 255 and a zero step both fail with Overflow instead of giving a
    // channel.
    QCOMPARE(ReduceChannel(-1, 1).error(), Failure::Overflow);
    QCOMPARE(ReduceChannel(256, 8).error(), Failure::Overflow);
    QCOMPARE(ReduceChannel(100, 0).error(), Failure::Overflow);
}

void TestDepth::reduceColor_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("expected");
    // Step 8 takes 100, 150, 200 to 96, 144, 200; step 51 takes them to 51, 102, 153.
    QTest::newRow("16-bit") << 8 << Compose(100, 150, 200) << Compose(96, 144, 200);
    QTest::newRow("web safe") << 51 << Compose(100, 150, 200) << Compose(51, 102, 153);
    // 33554431 is 0x1FFFFFF, and 16777215 is 0xFFFFFF: the byte above the three channels is
    // cleared while the channels stay whole.
    QTest::newRow("byte 3 dropped") << 1 << 33554431 << 16777215;
    QTest::newRow("24-bit keeps") << 1 << Compose(1, 2, 3) << Compose(1, 2, 3);
}

void TestDepth::reduceColor()
{
    QFETCH(int, color);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(ReduceColor(color, step), expected);
}

QTEST_APPLESS_MAIN(TestDepth)
#include "tst_depth.moc"
