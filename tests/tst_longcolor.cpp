/*
 * Tests for the colour text and number helpers: the decimal, hex and R,G,B display forms, reading
 * hex and R,G,B text into a colour, inverting, packing a long into bytes, dropping spaces, and
 * reading or rounding numbers. Most slots come in pairs: a _data table of rows and a slot that
 * fetches one row, calls the helper and compares. Failing Results are folded to std::nullopt by
 * Optional, so a row can expect a plain value or Fails. Input is written as UTF-8 and turned into
 * characters by Chars, so the non-ASCII rows test counting by character, not by byte. No
 * QApplication is needed.
 */
#include "colour/longcolor.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace colour;
using namespace core;
using namespace std::string_literals;

// QTest data columns can only hold registered types, so the optional result and std::string need
// these declarations.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(std::string)

namespace {

// The characters of a UTF-8 text, as a text field hands them over.
Text Chars(const std::string &utf8)
{
    // The explicit size keeps embedded NULs, and toStdU32String yields one element per code point,
    // so a character outside the BMP counts as one, not as a surrogate pair.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU32String();
}

// Only whether a value came back is kept; the kind of failure is dropped here and checked on its
// own in longToBytes and strictIntegerFailures.
std::optional<std::int32_t> Optional(const Result<std::int32_t> &result)
{
    return result ? std::optional<std::int32_t>(*result) : std::nullopt;
}

// A row's expected value for any failure.
const std::optional<std::int32_t> Fails = std::nullopt;

} // namespace

class TestLongColor : public QObject {
    Q_OBJECT
private slots:
    void displayForms_data();
    void displayForms();
    void hexToColor_data();
    void hexToColor();
    void hexToLong_data();
    void hexToLong();
    void rgbTextToColor_data();
    void rgbTextToColor();
    void invertColor_data();
    void invertColor();
    void longToBytes();
    void longToBytesFits_data();
    void longToBytesFits();
    void condense();
    void leadingNumber_data();
    void leadingNumber();
    void strictInteger_data();
    void strictInteger();
    void strictIntegerFailures();
    void roundToInt32_data();
    void roundToInt32();
};

void TestLongColor::displayForms_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");
    // The red byte is the lowest: 255 + 128 * 256 = 33023, while the hex form still writes red
    // first.
    QTest::newRow("orange") << 33023 << "33023" << "#FF8000" << "255,128,0";
    QTest::newRow("black") << 0 << "0" << "#000000" << "0,0,0";
    QTest::newRow("white") << 16777215 << "16777215" << "#FFFFFF" << "255,255,255";
    // Compose(10, 11, 12) = 10 + 11 * 256 + 12 * 65536 = 789258; the hex form pads each byte to
    // two digits.
    QTest::newRow("padded") << Compose(10, 11, 12) << "789258" << "#0A0B0C" << "10,11,12";
}

void TestLongColor::displayForms()
{
    QFETCH(int, color);
    QFETCH(QString, decimal);
    QCOMPARE(QString::fromStdString(DecimalText(color)), decimal);
    QFETCH(QString, hex);
    QCOMPARE(QString::fromStdString(HexText(color)), hex);
    QFETCH(QString, rgb);
    QCOMPARE(QString::fromStdString(RgbText(color)), rgb);
}

void TestLongColor::hexToColor_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("#RRGGBB") << "#FF8000"s << std::optional(33023);
    QTest::newRow("lower case, no #") << "ff8000"s << std::optional(33023);
    // One leading '#' is dropped, then the text is read in pairs of characters, red first; a pair
    // that is not two hex digits counts as 0 rather than failing.
    QTest::newRow("bad pair counts 0") << "#GG0000"s << std::optional(0);
    // "1G" counts 0, "22" gives green and "33" blue: 34 * 256 + 51 * 65536 = 3351040.
    QTest::newRow("bad first pair") << "#1G2233"s << std::optional(3351040);
    QTest::newRow("empty") << ""s << std::optional(0);
    QTest::newRow("only #") << "#"s << std::optional(0);
    // The last lone character is read as a one-digit pair: 0xAB + 0xCD * 256 + 0xE * 65536 =
    // 970155.
    QTest::newRow("odd length") << "#ABCDE"s << std::optional(970155);
    QTest::newRow("three digits are no short form") << "#FFF"s << std::optional(Compose(255, 15, 0));
    // A fourth pair is weighted by 2^24 and must keep the sum within int32: 0x7F fits, 0x80 fails.
    QTest::newRow("fourth pair fits") << "#FFFFFF7F"s << std::optional(2147483647);
    QTest::newRow("fourth pair overflows") << "#00000080"s << Fails;
    // After the first '#' the pairs are "#F" and "F"; the first is not hex and counts 0, so only
    // green gets 15.
    QTest::newRow("only the first # goes") << "##FF"s << std::optional(15 * 256);
    QTest::newRow("zero pairs far out") << "#010203" + std::string(400, '0') << std::optional(Compose(1, 2, 3));
    // Pairs of zeros, however many, add nothing, but one non-zero digit 200 pairs out overflows.
    QTest::newRow("digit far out") << "#01" + std::string(400, '0') + "1"s << Fails;
    QTest::newRow("non-ASCII bytes") << "#\xC3\xA9\xFF\x80"s << std::optional(0);
    // The accented letter and the '0' form one bad pair, so only "FF" counts, as green: 255 * 256
    // = 65280.
    QTest::newRow("accented letter is one character") << "\u00e90FF00"s << std::optional(65280);
    QTest::newRow("outside the BMP is one character") << "\U0001F600\U0001F600FF00"s << std::optional(65280);
    // The mark pairs with 'F' and counts 0; then "F0" gives green 240 and the lone "0" gives blue
    // 0.
    QTest::newRow("lone combining mark is one character") << "\u0301FF00"s << std::optional(Compose(0, 240, 0));
    // The NUL pairs with '0' and counts 0, so red and blue are 255 and green 0.
    QTest::newRow("embedded NUL") << "#FF\0" "0FF"s << std::optional(255 + 65536 * 255);
}

void TestLongColor::hexToColor()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(HexToColor(Chars(text))), expected);
}

void TestLongColor::hexToLong_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("ff") << "ff"s << std::optional(255);
    QTest::newRow("mixed case") << "aBc"s << std::optional(0xABC);
    // Unlike HexToColor, one bad character makes the whole result 0, not just its pair.
    QTest::newRow("bad character") << "F G"s << std::optional(0);
    QTest::newRow("empty") << ""s << std::optional(0);
    QTest::newRow("largest") << "7FFFFFFF"s << std::optional(2147483647);
    QTest::newRow("overflow") << "80000000"s << Fails;
    // These nine-character rows fix which wins between a bad digit and an overflow: a bad first
    // character fails only where the digits after it overflow.
    QTest::newRow("overflow found before a bad digit") << "G80000000"s << Fails;
    QTest::newRow("leading zeros") << std::string(250, '0') + "FF"s << std::optional(255);
    // Leading zeros are accepted up to a text of 255 characters; at 256 the result is 0.
    QTest::newRow("255 characters") << std::string(253, '0') + "01"s << std::optional(1);
    QTest::newRow("256 characters") << std::string(254, '0') + "01"s << std::optional(0);
    QTest::newRow("long, bad character last") << "80000000G"s << std::optional(0);
    QTest::newRow("long, bad character inside") << "8000G0000"s << std::optional(0);
    QTest::newRow("long, bad character first, no overflow") << "G7FFFFFFF"s << std::optional(0);
    QTest::newRow("long, non-ASCII first") << "\u00e9800000000"s << Fails;
}

void TestLongColor::hexToLong()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(HexToLong(Chars(text))), expected);
}

void TestLongColor::rgbTextToColor_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("plain") << "255,128,0"s << std::optional(33023);
    // Each part is weighted by 256 per position and not limited to a byte, so 300 as red is simply
    // 300, which spills into green.
    QTest::newRow("spills over") << "300,0,0"s << std::optional(300);
    QTest::newRow("one part") << "255"s << std::optional(255);
    QTest::newRow("empty parts") << ",,255"s << std::optional(16711680);
    QTest::newRow("empty") << ""s << std::optional(0);
    // Parts are rounded half to even.
    QTest::newRow("rounds down to even") << "2.5,0,0"s << std::optional(2);
    QTest::newRow("rounds up to even") << "1.5,0,0"s << std::optional(2);
    // The weight is applied before rounding: 0.5 * 256 = 128.
    QTest::newRow("fraction spills down") << "0,0.5,0"s << std::optional(128);
    QTest::newRow("negative") << "-1,0,0"s << std::optional(-1);
    QTest::newRow("with spaces") << "255, 128, 0"s << std::optional(33023);
    // A part that is no number counts 0 without failing the rest: 1 as green gives 256.
    QTest::newRow("junk part counts 0") << "abc,1"s << std::optional(256);
    // 255 * 2^24 leaves the int32 range; 127 * 2^24 stays inside it.
    QTest::newRow("fourth part overflows") << "255,255,255,255"s << Fails;
    QTest::newRow("fourth part fits") << "0,0,0,127"s << std::optional(127 * 16777216);
    QTest::newRow("huge exponent") << "1e999,0,0"s << Fails;
    QTest::newRow("nan and inf are no numbers") << "nan,inf,0"s << std::optional(0);
    // The first part holds a non-ASCII character and counts 0, the third is not a number, so only
    // 2 * 256 = 512 remains.
    QTest::newRow("non-ASCII parts count 0") << "\u00e91,2,\U0001F600"s << std::optional(512);
    QTest::newRow("many empty parts") << std::string(5000, ',') << std::optional(0);
    // Empty parts add nothing however far out, but a 1 in part 301 is weighted past any int32.
    QTest::newRow("part far out") << std::string(300, ',') + "1"s << Fails;
}

void TestLongColor::rgbTextToColor()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(RgbTextToColor(Chars(text))), expected);
}

void TestLongColor::invertColor_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    // The inverse is 16777215 minus the colour: 16777215 - 33023 = 16744192; values outside
    // 0..16777215 fail.
    QTest::newRow("orange") << 33023 << std::optional(16744192);
    QTest::newRow("black") << 0 << std::optional(16777215);
    QTest::newRow("white") << 16777215 << std::optional(0);
    QTest::newRow("above white") << 16777216 << Fails;
    QTest::newRow("no colour") << -1 << Fails;
}

void TestLongColor::invertColor()
{
    QFETCH(int, color);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(InvertColor(color)), expected);
}

void TestLongColor::longToBytes()
{
    // Bytes come out lowest first: 19778 = 0x4D42 gives 0x42, 0x4D, that is 66, 77.
    const auto bm = LongToBytes(19778, 2);
    QVERIFY(bm);
    QCOMPARE(*bm, (Bytes{66, 77}));

    // A count beyond the value's width pads with zero bytes at the high end.
    const auto wide = LongToBytes(0x01020304, 6);
    QVERIFY(wide);
    QCOMPARE(*wide, (Bytes{4, 3, 2, 1, 0, 0}));

    QCOMPARE(LongToBytes(16777216, 3).error(), Failure::Overflow);
    QCOMPARE(LongToBytes(-1, 3).error(), Failure::Overflow);
    QCOMPARE(LongToBytes(-256, 4).error(), Failure::Overflow);
    // Negative values fail as Overflow even where the count is large; a negative count fails as
    // Subscript instead.
    QCOMPARE(LongToBytes(1, -1).error(), Failure::Subscript);
    QVERIFY(LongToBytes(0, 0)->empty());
}

// Success exactly when the value is not negative and fits in `count` bytes.
void TestLongColor::longToBytesFits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fits");
    QTest::newRow("1 in no bytes") << 1 << 0 << false;
    QTest::newRow("largest in no bytes") << 2147483647 << 0 << false;
    QTest::newRow("negative in no bytes") << -5 << 0 << false;
    QTest::newRow("0 in no bytes") << 0 << 0 << true;
    QTest::newRow("255 in one") << 255 << 1 << true;
    QTest::newRow("256 in one") << 256 << 1 << false;
    QTest::newRow("65535 in two") << 65535 << 2 << true;
    QTest::newRow("65536 in two") << 65536 << 2 << false;
    QTest::newRow("largest in four") << 2147483647 << 4 << true;
    QTest::newRow("smallest in eight") << -2147483647 - 1 << 8 << false;
}

void TestLongColor::longToBytesFits()
{
    QFETCH(int, value);
    QFETCH(int, count);
    QFETCH(bool, fits);
    const auto bytes = LongToBytes(value, count);
    QCOMPARE(bytes.ok(), fits);
    if (!fits) {
        QCOMPARE(bytes.error(), Failure::Overflow);
        return;
    }
    QCOMPARE(int(bytes->size()), count);
    // Rebuilds the value from the highest byte down to prove the round trip; int64 keeps back *
    // 256 from overflowing for four-byte values.
    std::int64_t back = 0;
    for (int i = count - 1; i >= 0; --i)
        back = back * 256 + (*bytes)[std::size_t(i)];
    QCOMPARE(back, std::int64_t{value});
}

void TestLongColor::condense()
{
    QCOMPARE(Condense(U" 1 2 "), U"12"s);
    QCOMPARE(Condense(U""), U""s);
    // Only spaces are removed; the tab stays.
    QCOMPARE(Condense(U"a\tb c"), U"a\tbc"s);
}

void TestLongColor::leadingNumber_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("digits then junk") << "123abc"s << 123.0;
    QTest::newRow("no digits") << "abc"s << 0.0;
    QTest::newRow("fraction") << "12.5"s << 12.5;
    QTest::newRow("exponent") << "1e3"s << 1000.0;
    // D is read as an exponent marker like E: 2 * 10^2 = 200.
    QTest::newRow("D exponent") << "2D2"s << 200.0;
    QTest::newRow("empty") << ""s << 0.0;
    // Spaces, tabs and newlines are dropped anywhere before the number is read.
    QTest::newRow("blanks anywhere") << " 1 2\t3\n4"s << 1234.0;
    QTest::newRow("sign") << "-12"s << -12.0;
    QTest::newRow("plus sign") << "+7"s << 7.0;
    QTest::newRow("bare point") << ".5"s << 0.5;
    QTest::newRow("exponent without digits") << "5e+"s << 5.0;
    QTest::newRow("second point stops") << "1.2.3"s << 1.2;
    QTest::newRow("comma is no point") << "1,5"s << 1.0;
    QTest::newRow("hex prefix unknown") << "&HFF"s << 0.0;
    QTest::newRow("underflow") << "1e-999"s << 0.0;
    QTest::newRow("hundreds of digits") << std::string(400, '9') << HUGE_VAL;
    // An exponent too large to hold yields HUGE_VAL, and a negative number with an exponent too
    // small yields negative zero, not a failure.
    QTest::newRow("huge exponent") << "1e99999999999999999999"s << HUGE_VAL;
    QTest::newRow("tiny exponent") << "-1e-99999999999999999999"s << -0.0;
    QTest::newRow("nan") << "nan"s << 0.0;
    QTest::newRow("inf") << "inf"s << 0.0;
    // A control character stops the reading at once, so no digits are found.
    QTest::newRow("control characters") << "\x01" "5"s << 0.0;
    // Reading stops at the NUL, leaving 7.
    QTest::newRow("embedded NUL") << "7\0" "8"s << 7.0;
}

void TestLongColor::leadingNumber()
{
    QFETCH(std::string, text);
    QFETCH(double, expected);
    QCOMPARE(LeadingNumber(Chars(text)), expected);
}

void TestLongColor::strictInteger_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("plain") << "255"s << std::optional(255);
    // Spaces around the number are allowed, but the whole of the rest must be one number.
    QTest::newRow("spaces around") << "  42 "s << std::optional(42);
    // The value is rounded half to even before the int32 range check.
    QTest::newRow("half to even down") << "2.5"s << std::optional(2);
    QTest::newRow("half to even up") << "3.5"s << std::optional(4);
    QTest::newRow("negative") << "-1"s << std::optional(-1);
    QTest::newRow("exponent") << "1e3"s << std::optional(1000);
    QTest::newRow("largest") << "2147483647"s << std::optional(2147483647);
    QTest::newRow("smallest") << "-2147483648"s << std::optional(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648"s << Fails;
    QTest::newRow("not a number") << "abc"s << Fails;
    QTest::newRow("trailing junk") << "12abc"s << Fails;
    QTest::newRow("inner space") << "1 2"s << Fails;
    QTest::newRow("empty") << ""s << Fails;
    QTest::newRow("only spaces") << "   "s << Fails;
    QTest::newRow("digit grouping") << "1,000"s << Fails;
    QTest::newRow("nan") << "nan"s << Fails;
    QTest::newRow("huge") << "1e400"s << Fails;
    // Only the space character counts as padding here, unlike LeadingNumber's blanks.
    QTest::newRow("tab is no space") << "\t5"s << Fails;
}

void TestLongColor::strictInteger()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(StrictInteger(Chars(text))), expected);
}

void TestLongColor::strictIntegerFailures()
{
    QCOMPARE(StrictInteger(Chars("abc")).error(), Failure::NotANumber);
    QCOMPARE(StrictInteger(Chars("9999999999")).error(), Failure::Overflow);
}

void TestLongColor::roundToInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("half down to even") << 0.5 << std::optional(0);
    QTest::newRow("half up to even") << 1.5 << std::optional(2);
    QTest::newRow("negative half") << -2.5 << std::optional(-2);
    QTest::newRow("below half") << 2.49999 << std::optional(2);
    // The range check is made on the rounded value: 2147483647.5 rounds to 2147483648 and fails.
    QTest::newRow("top edge") << 2147483647.4 << std::optional(2147483647);
    QTest::newRow("rounds past the top") << 2147483647.5 << Fails;
    // -2147483648.5 rounds to the even -2147483648, which is the int32 minimum and still fits.
    QTest::newRow("bottom edge") << -2147483648.5 << std::optional(-2147483647 - 1);
    QTest::newRow("past the bottom") << -2147483648.6 << Fails;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << Fails;
    QTest::newRow("infinity") << HUGE_VAL << Fails;
}

void TestLongColor::roundToInt32()
{
    QFETCH(double, value);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(Optional(RoundToInt32(value)), expected);
}

QTEST_APPLESS_MAIN(TestLongColor)
#include "tst_longcolor.moc"
