// The colour forms: every form written for known colours, CSS Color 4 read against values
// computed apart from this code (CSS Color 4's formulas and sample colours, worked by hand or in
// a separate script), refusals with their reasons, templates, and the whole colour cube written
// in every form and read back.

#include "colour/colourforms.h"
#include "colour/formtemplate.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace colour;

// Registers Form and std::string with Qt's meta-type system so they can serve as QTest data
// columns and QFETCH targets.
Q_DECLARE_METATYPE(colour::Form)
Q_DECLARE_METATYPE(std::string)

// Sanitizers make the walk of the whole cube about ten times slower; there it takes every 31st
// colour (a stride prime to 256, so every value of every channel still occurs).
#if defined(__SANITIZE_ADDRESS__)
#define FORMS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define FORMS_SANITIZED 1
#endif
#endif
#ifdef FORMS_SANITIZED
constexpr LongColor CubeStride = 31;
#else
// Without sanitizers the walk covers all 16777216 colours, from 0 to White.
constexpr LongColor CubeStride = 1;
#endif

namespace {

// 0xRRGGBB, as colours are written, to a LongColor.
constexpr LongColor Rgb(std::uint32_t rrggbb)
{
    // Splits the written order into red, green and blue for Compose: 0x336699 gives 51, 102, 153.
    // The decimal rows show that Compose keeps red in the low byte: this colour's LongColor is 153
    // * 65536 + 102 * 256 + 51 = 10053171.
    return Compose(int(rrggbb >> 16), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

// Pairs a CSS name with its expected colour in written 0xRRGGBB order; readsEveryNamedColour turns
// that into a LongColor with Rgb.
struct CssName {
    const char *name;
    std::uint32_t rrggbb;
};

// The named colours of CSS Color 4, from its table.
constexpr CssName CssNames[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC}, {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B}, {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080},
    {"green", 0x008000}, {"greenyellow", 0xADFF2F}, {"grey", 0x808080}, {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3}, {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xFF0000}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4}, {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
};

// Where a written text breaks the writing rules: a "-0", a trailing zero or point after the
// decimals, more decimals than allowed.
QString RuleBroken(const std::string &text, int mostDecimals)
{
    // Looks at each '.' in turn and counts the digits after it: no digit, or a last digit of 0,
    // breaks the trailing rule, and more than mostDecimals digits is too many. With mostDecimals
    // 5, "49.931%" passes and "0.80%" fails on its trailing zero.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.')
            continue;
        std::size_t end = i + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == i + 1 || text[end - 1] == '0')
            return QStringLiteral("trailing zero or point");
        if (int(end - i - 1) > mostDecimals)
            return QStringLiteral("too many decimals");
    }
    // A '-' followed by '0' counts as "-0" unless a '.' comes next, so "-0.033" passes while a
    // bare "-0" or "-0%" fails.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '-' && text[i + 1] == '0' && (i + 2 >= text.size() || text[i + 2] != '.'))
            return QStringLiteral("-0");
    // An empty QString means every rule is kept; wholeCubeReadsBack treats an empty problem as
    // success.
    return {};
}

} // namespace

// Each _data slot builds a table, and Qt Test runs the slot of the same name without _data once
// for each row; readsComputedCss reuses readsCss's checks on a table of its own.
class TestColourForms : public QObject {
    Q_OBJECT
private slots:
    void writesForms_data();
    void writesForms();
    void formNames();
    void greysHaveHueZero();
    void readsCss_data();
    void readsCss();
    void readsComputedCss_data();
    void readsComputedCss();
    void readsEveryNamedColour();
    void readsProgramForms_data();
    void readsProgramForms();
    void refuses_data();
    void refuses();
    void notes();
    void expandsTemplates_data();
    void expandsTemplates();
    void refusesTemplates_data();
    void refusesTemplates();
    void wholeCubeReadsBack_data();
    void wholeCubeReadsBack();
};

void TestColourForms::writesForms_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<LongColor>("color");
    QTest::addColumn<std::string>("text");
    // 0x336699 is the colour most rows write: red 51, green 102, blue 153.
    const LongColor blue = Rgb(0x336699);
    QTest::newRow("hex") << Form::Hex << blue << std::string("#336699");
    QTest::newRow("hex upper case") << Form::Hex << Rgb(0xABCDEF) << std::string("#ABCDEF");
    QTest::newRow("rgb") << Form::Rgb << blue << std::string("51,102,153");
    QTest::newRow("decimal") << Form::Decimal << blue << std::string("10053171");
    QTest::newRow("css-hex lower case") << Form::CssHex << Rgb(0xABCDEF) << std::string("#abcdef");
    QTest::newRow("css-rgb") << Form::CssRgb << blue << std::string("rgb(51 102 153)");
    QTest::newRow("css-rgb-legacy") << Form::CssRgbLegacy << blue << std::string("rgb(51, 102, 153)");
    // HSL of 0x336699 worked out: the largest channel is 0.6 and the smallest 0.2, so lightness is
    // (0.6 + 0.2) / 2 = 40% and saturation 0.4 / (1 - |2 * 0.4 - 1|) = 50%; blue is largest, so
    // hue is 60 * ((0.2 - 0.4) / 0.4 + 4) = 210.
    QTest::newRow("css-hsl") << Form::CssHsl << blue << std::string("hsl(210 50% 40%)");
    // HWB of the same colour: whiteness is the smallest channel, 51 / 255 = 20%, and blackness is
    // one less the largest, 1 - 153 / 255 = 40%.
    QTest::newRow("css-hwb") << Form::CssHwb << blue << std::string("hwb(210 20% 40%)");
    QTest::newRow("c-hex") << Form::CHex << Rgb(0xABCDEF) << std::string("0xabcdef");
    // L 49.9314 %, a -0.03304, b -0.09297, C 0.09866, H 250.4331: three decimals are the fewest
    // that read back, worked out with the formulas apart from this code.
    QTest::newRow("oklab") << Form::Oklab << blue << std::string("oklab(49.931% -0.033 -0.093)");
    QTest::newRow("oklch") << Form::Oklch << blue << std::string("oklch(49.931% 0.099 250.433)");
    QTest::newRow("oklab black") << Form::Oklab << Black << std::string("oklab(0% 0 0)");
    QTest::newRow("oklch white") << Form::Oklch << White << std::string("oklch(100% 0 0)");
    // Greys, white and black have no chroma and no hue, and whole values are written without a
    // point.
    QTest::newRow("oklch grey, whole numbers") << Form::Oklch << Rgb(0x808080) << std::string("oklch(60% 0 0)");
    QTest::newRow("oklab red") << Form::Oklab << Rgb(0xFF0000) << std::string("oklab(62.7955% 0.2249 0.1258)");
    QTest::newRow("oklch red") << Form::Oklch << Rgb(0xFF0000) << std::string("oklch(62.7955% 0.2577 29.2339)");
    QTest::newRow("oklch blue") << Form::Oklch << Rgb(0x0000FF) << std::string("oklch(45.201% 0.313 264.052)");
    QTest::newRow("oklab near black") << Form::Oklab << Rgb(0x010203) << std::string("oklab(8.231% -0.004 -0.007)");
    // Blue here rounds to -0.000 and is written as 0, as RuleBroken's "-0" rule demands.
    QTest::newRow("oklab -0 written 0") << Form::Oklab << Rgb(0xFEFFFF) << std::string("oklab(99.924% -0.001 0)");
    // Red takes four decimals and this green five, so the number of decimals changes with the
    // colour, up to the five that wholeCubeReadsBack allows for the OK forms.
    QTest::newRow("oklab needs five decimals") << Form::Oklab << Rgb(0x02C700) << std::string("oklab(71.89694% -0.19386 0.14895)");
    QTest::newRow("hsl red") << Form::CssHsl << Rgb(0xFF0000) << std::string("hsl(0 100% 50%)");
    // Lightness of 0x010203 is (3 + 1) / 2 / 255 = 0.784%, which is written with a single decimal
    // as 0.8%.
    QTest::newRow("hsl one decimal") << Form::CssHsl << Rgb(0x010203) << std::string("hsl(210 50% 0.8%)");
    QTest::newRow("hwb white") << Form::CssHwb << White << std::string("hwb(0 100% 0%)");
}

void TestColourForms::writesForms()
{
    QFETCH(Form, form);
    QFETCH(LongColor, color);
    QFETCH(std::string, text);
    QCOMPARE(WriteForm(form, color), text);
}

void TestColourForms::formNames()
{
    // The table holds eleven forms, and FormNamed and NameOf must map each name and form into the
    // other; names match exactly, so "HEX" and a bare "css" are unknown.
    QCOMPARE(FormNames.size(), std::size_t(11));
    for (const FormName &known : FormNames) {
        QCOMPARE(FormNamed(known.name), std::optional<Form>(known.form));
        QCOMPARE(NameOf(known.form), known.name);
    }
    QCOMPARE(FormNames.front().name, std::string_view("hex"));
    QVERIFY(!FormNamed("HEX"));
    QVERIFY(!FormNamed("css"));
}

void TestColourForms::greysHaveHueZero()
{
    // For each of the 256 greys the HSL and HWB hue must be written as 0, and the last two OKLab
    // and OKLCH values as exact 0, never as a small or negative leftover from the conversion.
    for (int level = 0; level < 256; ++level) {
        const LongColor grey = Compose(level, level, level);
        const std::string hsl = WriteForm(Form::CssHsl, grey);
        const std::string hwb = WriteForm(Form::CssHwb, grey);
        const std::string oklch = WriteForm(Form::Oklch, grey);
        QVERIFY2(hsl.starts_with("hsl(0 0% "), hsl.c_str());
        QVERIFY2(hwb.starts_with("hwb(0 "), hwb.c_str());
        QVERIFY2(oklch.ends_with(" 0 0)"), oklch.c_str());
        QVERIFY2(WriteForm(Form::Oklab, grey).ends_with(" 0 0)"), WriteForm(Form::Oklab, grey).c_str());
    }
}

void TestColourForms::readsCss_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<LongColor>("color");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("mapped");
    // No row here comes from outside sRGB, so mapped is false throughout.
    QTest::newRow("hex 6") << std::string("#336699") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("hex 3 doubles digits") << std::string("#369") << Rgb(0x336699) << 1.0 << false;
    // In "#0000ffcc" the alpha digits cc are 204, and 204 / 255 = 0.8; in "#f008" each digit is
    // doubled, so the alpha is 0x88 = 136, giving 136 / 255.
    QTest::newRow("hex 8 alpha") << std::string("#0000ffcc") << Rgb(0x0000FF) << 0.8 << false;
    QTest::newRow("hex 4 alpha") << std::string("#f008") << Rgb(0xFF0000) << 136.0 / 255.0 << false;
    QTest::newRow("hex any case") << std::string("#AbCdEf") << Rgb(0xABCDEF) << 1.0 << false;
    QTest::newRow("white space around") << std::string(" \t\n#336699\r\n ") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb space") << std::string("rgb(51 102 153)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb commas") << std::string("rgb(51,102,153)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb commas with spaces") << std::string("rgb( 51 , 102 , 153 )") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("RGB upper case") << std::string("RGB(51 102 153)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb percentages") << std::string("rgb(20% 40% 60%)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb mixed in space syntax") << std::string("rgb(20% 102 60%)") << Rgb(0x336699) << 1.0 << false;
    // Fractions round half up: 0.5 → 1, 1.5 → 2, 2.4999 → 2.
    QTest::newRow("rgb fractions round half up") << std::string("rgb(0.5 1.5 2.4999)") << Rgb(0x010202) << 1.0 << false;
    QTest::newRow("rgb none is 0") << std::string("rgb(none 102 none)") << Rgb(0x006600) << 1.0 << false;
    QTest::newRow("rgb clamped above 255") << std::string("rgb(300 102 153)") << Rgb(0xFF6699) << 1.0 << false;
    QTest::newRow("rgb clamped below 0") << std::string("rgb(-20 102 153)") << Rgb(0x006699) << 1.0 << false;
    QTest::newRow("rgb percentage over 100 clamped") << std::string("rgb(150% 0% 0%)") << Rgb(0xFF0000) << 1.0 << false;
    // Exponents in either case and a leading '+' are read as numbers: 5.1e1 is 51 and 1.02E2 is
    // 102.
    QTest::newRow("rgb exponent") << std::string("rgb(5.1e1 1.02E2 +153)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("rgb alpha slash") << std::string("rgb(51 102 153 / 0.5)") << Rgb(0x336699) << 0.5 << false;
    QTest::newRow("rgb alpha percent") << std::string("rgb(0 0 100% / 80%)") << Rgb(0x0000FF) << 0.8 << false;
    QTest::newRow("rgb alpha none is 0") << std::string("rgb(0 0 0 / none)") << Rgb(0x000000) << 0.0 << false;
    QTest::newRow("rgb alpha clamped to 1") << std::string("rgb(0 0 0 / 2)") << Rgb(0x000000) << 1.0 << false;
    QTest::newRow("rgba legacy alpha") << std::string("rgba(51, 102, 153, 0.25)") << Rgb(0x336699) << 0.25 << false;
    QTest::newRow("rgba without alpha") << std::string("rgba(51 102 153)") << Rgb(0x336699) << 1.0 << false;
    // transparent reads as black with alpha 0.
    QTest::newRow("transparent") << std::string("transparent") << Rgb(0x000000) << 0.0 << false;
    QTest::newRow("named any case") << std::string("RebeccaPurple") << Rgb(0x663399) << 1.0 << false;
}

void TestColourForms::readsCss()
{
    QFETCH(std::string, text);
    QFETCH(LongColor, color);
    QFETCH(double, alpha);
    QFETCH(bool, mapped);
    const auto reading = ReadColour(text);
    QVERIFY2(reading, reading ? "" : reading.error().c_str());
    // Colours are compared as HexText, so a failure shows readable hex instead of a bare number.
    QCOMPARE(HexText(reading->color), HexText(color));
    QCOMPARE(reading->alpha, alpha);
    QCOMPARE(reading->mapped, mapped);
}

// Colours the CSS Color 4 formulas give, computed apart from this code; out-of-gamut ones with
// CSS Color 4's binary-search gamut mapping.
void TestColourForms::readsComputedCss_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<LongColor>("color");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("mapped");
    QTest::newRow("lab mid") << std::string("lab(50% 40 -20)") << Rgb(0xAB5A9A) << 1.0 << false;
    QTest::newRow("lab L percent and axes percent") << std::string("lab(29.2345% 39.3825 20.0664)") << Rgb(0x7D2329) << 1.0 << false;
    QTest::newRow("lab a,b percent") << std::string("lab(60% 50% -25%)") << Rgb(0xE25BCA) << 1.0 << false;
    QTest::newRow("lab L clamped above 100") << std::string("lab(150 0 0)") << Rgb(0xFFFFFF) << 1.0 << false;
    QTest::newRow("lab L clamped below 0") << std::string("lab(-10 0 0)") << Rgb(0x000000) << 1.0 << false;
    QTest::newRow("lch") << std::string("lch(52.2345% 72.2 56.2)") << Rgb(0xC65D06) << 1.0 << false;
    QTest::newRow("lch chroma percent") << std::string("lch(60% 20% 120)") << Rgb(0x829861) << 1.0 << false;
    // Negative chroma is clamped to 0, which leaves a grey of the given lightness.
    QTest::newRow("lch negative chroma clamped") << std::string("lch(60% -30 120)") << Rgb(0x919191) << 1.0 << false;
    QTest::newRow("lch hue turn") << std::string("lch(60 30 0.5turn)") << Rgb(0x4A9F8F) << 1.0 << false;
    QTest::newRow("oklab number L") << std::string("oklab(0.5 0.1 -0.1)") << Rgb(0x81459A) << 1.0 << false;
    QTest::newRow("oklab percent a b") << std::string("oklab(70% 25% -10%)") << Rgb(0xCA84B5) << 1.0 << false;
    QTest::newRow("oklab L clamped") << std::string("oklab(1.5 0 0)") << Rgb(0xFFFFFF) << 1.0 << false;
    QTest::newRow("oklch") << std::string("oklch(0.6 0.1 200)") << Rgb(0x0D9298) << 1.0 << false;
    // π rad and 200 grad are both 180 degrees, which is why the two rows expect the same 0x239382.
    QTest::newRow("oklch hue rad") << std::string("oklch(60% 0.1 3.14159265rad)") << Rgb(0x239382) << 1.0 << false;
    QTest::newRow("oklch hue grad") << std::string("oklch(60% 0.1 200grad)") << Rgb(0x239382) << 1.0 << false;
    QTest::newRow("oklch chroma percent") << std::string("oklch(60% 25% 30deg)") << Rgb(0xB4685C) << 1.0 << false;
    QTest::newRow("oklch none") << std::string("oklch(none none none)") << Rgb(0x000000) << 1.0 << false;
    // These texts are rounded, so they land one step away from pure blue and yellow: 0x0100FF and
    // 0xFFFF01.
    QTest::newRow("sRGB blue as the example gives it") << std::string("oklch(0.452 0.313 264.1)") << Rgb(0x0100FF) << 1.0 << false;
    QTest::newRow("sRGB yellow as the example gives it") << std::string("oklch(0.968 0.211 109.8)") << Rgb(0xFFFF01) << 1.0 << false;
    // color(srgb) channels run from 0 to 1, so 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153.
    QTest::newRow("color srgb") << std::string("color(srgb 0.2 0.4 0.6)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("color srgb percent") << std::string("color(srgb 20% 40% 60%)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("color srgb-linear") << std::string("color(srgb-linear 0.5 0.2 0.1)") << Rgb(0xBC7C59) << 1.0 << false;
    QTest::newRow("color display-p3 in gamut") << std::string("color(display-p3 0.5 0.4 0.3)") << Rgb(0x846549) << 1.0 << false;
    QTest::newRow("color a98-rgb") << std::string("color(a98-rgb 0.4 0.5 0.3)") << Rgb(0x598148) << 1.0 << false;
    QTest::newRow("color prophoto-rgb") << std::string("color(prophoto-rgb 0.4 0.35 0.3)") << Rgb(0x88695C) << 1.0 << false;
    QTest::newRow("color rec2020") << std::string("color(rec2020 0.4 0.45 0.3)") << Rgb(0x6D8156) << 1.0 << false;
    QTest::newRow("color xyz") << std::string("color(xyz 0.2 0.25 0.3)") << Rgb(0x5F9290) << 1.0 << false;
    // xyz and xyz-d65 give the same colour, while xyz-d50 gives a different one from the same
    // numbers.
    QTest::newRow("color xyz-d65") << std::string("color(xyz-d65 0.2 0.25 0.3)") << Rgb(0x5F9290) << 1.0 << false;
    QTest::newRow("color xyz-d50") << std::string("color(xyz-d50 0.2 0.25 0.3)") << Rgb(0x4E93A5) << 1.0 << false;
    // The rows from here through "srgb-linear white" lie outside sRGB and must come back with
    // mapped set.
    QTest::newRow("display-p3 green mapped") << std::string("color(display-p3 0 1 0)") << Rgb(0x00FB29) << 1.0 << true;
    QTest::newRow("rec2020 red mapped") << std::string("color(rec2020 1 0 0)") << Rgb(0xFF494F) << 1.0 << true;
    QTest::newRow("lab far outside mapped") << std::string("lab(50% 125 125)") << Rgb(0xF90029) << 1.0 << true;
    QTest::newRow("oklch vivid mapped") << std::string("oklch(70% 0.4 30)") << Rgb(0xFF5843) << 1.0 << true;
    QTest::newRow("oklch light mapped") << std::string("oklch(95% 0.2 250)") << Rgb(0xD8F2FF) << 1.0 << true;
    QTest::newRow("srgb above 1 mapped") << std::string("color(srgb 1.2 0.5 0.2)") << Rgb(0xFF9F77) << 1.0 << true;
    QTest::newRow("hsl lightness above 100 mapped") << std::string("hsl(30 100% 120%)") << Rgb(0xFFFFFF) << 1.0 << true;
    QTest::newRow("oklch L 100% with chroma is mapped to white") << std::string("oklch(100% 0.3 30)") << Rgb(0xFFFFFF) << 1.0 << true;
    QTest::newRow("srgb-linear white beyond 1 mapped to white") << std::string("color(srgb-linear 2 2 2)") << Rgb(0xFFFFFF) << 1.0 << true;
    QTest::newRow("hsl") << std::string("hsl(210 50% 40%)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("hsl numbers") << std::string("hsl(210 50 40)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("hsl legacy") << std::string("hsl(210, 50%, 40%)") << Rgb(0x336699) << 1.0 << false;
    QTest::newRow("hsla legacy alpha") << std::string("hsla(210deg, 50%, 40%, 0.25)") << Rgb(0x336699) << 0.25 << false;
    QTest::newRow("hsl dark green") << std::string("hsl(120deg 100% 25%)") << Rgb(0x008000) << 1.0 << false;
    QTest::newRow("hsl pastel green") << std::string("hsl(120deg 75% 85%)") << Rgb(0xBCF5BC) << 1.0 << false;
    QTest::newRow("hsl negative saturation clamped") << std::string("hsl(120 -50% 50%)") << Rgb(0x808080) << 1.0 << false;
    // -150 + 360 = 210; at full saturation and half lightness that is red 0, green 0.5 * 255
    // rounded up to 128, and blue 255.
    QTest::newRow("hsl hue negative") << std::string("hsl(-150 100% 50%)") << Rgb(0x0080FF) << 1.0 << false;
    QTest::newRow("hsl hue turn") << std::string("hsl(0.5turn 100% 50%)") << Rgb(0x00FFFF) << 1.0 << false;
    QTest::newRow("hsl hue grad") << std::string("hsl(100grad 100% 50%)") << Rgb(0x80FF00) << 1.0 << false;
    QTest::newRow("hsl hue rad") << std::string("hsl(1rad 100% 50%)") << Rgb(0xFFF400) << 1.0 << false;
    QTest::newRow("hwb") << std::string("hwb(210 20% 40%)") << Rgb(0x336699) << 1.0 << false;
    // Whiteness and blackness summing past 100% are scaled to sum to 100: 60 and 60 become 50 and
    // 50, a grey of 0.5 * 255 = 127.5, rounded to 128 = 0x80.
    QTest::newRow("hwb sum over 100 is grey") << std::string("hwb(30 60% 60%)") << Rgb(0x808080) << 1.0 << false;
    // Each none counts as 0: hue 0 with no white and no black is pure red.
    QTest::newRow("hwb none") << std::string("hwb(none none none)") << Rgb(0xFF0000) << 1.0 << false;
}

void TestColourForms::readsComputedCss()
{
    // Qt Test runs this slot over readsComputedCss_data, and the QFETCH calls in readsCss read the
    // current row of that table, so both tables share one set of checks.
    readsCss();
}

void TestColourForms::readsEveryNamedColour()
{
    // The table must hold all 148 names; each must read back opaque, and CssNamedColour must find
    // it as well.
    QCOMPARE(std::size(CssNames), std::size_t(148));
    for (const CssName &named : CssNames) {
        const auto reading = ReadColour(named.name);
        QVERIFY2(reading, named.name);
        QCOMPARE(HexText(reading->color), HexText(Rgb(named.rrggbb)));
        QCOMPARE(reading->alpha, 1.0);
        QCOMPARE(CssNamedColour(named.name), std::optional<LongColor>(Rgb(named.rrggbb)));
    }
    // The program's own list has two names that CSS spells otherwise.
    QVERIFY(!ReadColour("cornflower"));
    QVERIFY(!ReadColour("fuchia"));
}

void TestColourForms::readsProgramForms_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<LongColor>("color");
    // Decimal text is the LongColor itself, with red in the low byte: "000255" is red 255,
    // "16777215" is white, and the all-digit "336699" is read as decimal, not as hex.
    QTest::newRow("decimal") << std::string("10053171") << Rgb(0x336699);
    QTest::newRow("decimal with spaces around") << std::string("  10053171 ") << Rgb(0x336699);
    QTest::newRow("decimal 0") << std::string("0") << Rgb(0x000000);
    QTest::newRow("decimal leading zeros") << std::string("000255") << Rgb(0xFF0000);
    QTest::newRow("decimal white") << std::string("16777215") << Rgb(0xFFFFFF);
    QTest::newRow("digits only that look like hex are decimal") << std::string("336699") << LongColor(336699);
    QTest::newRow("R,G,B") << std::string("51,102,153") << Rgb(0x336699);
    QTest::newRow("R, G, B with spaces") << std::string("51, 102 ,153") << Rgb(0x336699);
    QTest::newRow("R,G,B extremes") << std::string("255,0,255") << Rgb(0xFF00FF);
    QTest::newRow("c-hex") << std::string("0x336699") << Rgb(0x336699);
    QTest::newRow("c-hex upper case") << std::string("0XABCDEF") << Rgb(0xABCDEF);
}

void TestColourForms::readsProgramForms()
{
    QFETCH(std::string, text);
    QFETCH(LongColor, color);
    const auto reading = ReadColour(text);
    QVERIFY2(reading, reading ? "" : reading.error().c_str());
    // Program forms carry no alpha and no gamut, so each must read back opaque and unmapped.
    QCOMPARE(reading->color, color);
    QCOMPARE(reading->alpha, 1.0);
    QVERIFY(!reading->mapped);
}

void TestColourForms::refuses_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("reason");
    // Each reason is a part of the message that refuses looks for, not the whole message.
    QTest::newRow("empty") << std::string("") << std::string("no colour");
    QTest::newRow("blank") << std::string(" \t ") << std::string("no colour");
    // "3366cc" and "fab" contain letters, so unlike "336699" they cannot be decimal, and the
    // refusal suggests adding a '#'.
    QTest::newRow("bare hex suggests #") << std::string("3366cc") << std::string("did you mean '#3366cc'?");
    QTest::newRow("bare short hex suggests #") << std::string("fab") << std::string("did you mean '#fab'?");
    QTest::newRow("hex 5 digits") << std::string("#12345") << std::string("3, 4, 6 or 8 hexadecimal digits");
    QTest::newRow("hex not hex") << std::string("#12345g") << std::string("'g' is not a hexadecimal digit");
    QTest::newRow("unknown name") << std::string("bluish") << std::string("'bluish' is no CSS colour name");
    QTest::newRow("unknown function") << std::string("cmyk(0 0 0 0)") << std::string("unknown colour function 'cmyk()'");
    QTest::newRow("no closing bracket") << std::string("rgb(1 2 3") << std::string("lacks its closing ')'");
    QTest::newRow("two values") << std::string("rgb(1 2)") << std::string("takes three values");
    QTest::newRow("four values") << std::string("rgb(1 2 3 4)") << std::string("takes three values");
    QTest::newRow("legacy mixes kinds") << std::string("rgb(10%, 20, 30)") << std::string("not a mix");
    QTest::newRow("legacy with none") << std::string("rgb(none, 20, 30)") << std::string("does not take 'none'");
    QTest::newRow("legacy with slash") << std::string("rgb(1, 2, 3 / 0.5)") << std::string("three values and an optional alpha");
    QTest::newRow("commas and spaces mixed") << std::string("rgb(1, 2 3)") << std::string("with commas takes three values");
    QTest::newRow("hwb has no comma syntax") << std::string("hwb(0, 10%, 10%)") << std::string("not commas");
    QTest::newRow("lab has no comma syntax") << std::string("lab(50, 10, 10)") << std::string("not commas");
    QTest::newRow("legacy hsl needs percentages") << std::string("hsl(120, 50, 50)") << std::string("as percentages");
    QTest::newRow("hue unit unknown") << std::string("hsl(10px 50% 50%)") << std::string("'px' is none of deg, grad, rad, turn");
    QTest::newRow("hue as percentage") << std::string("hsl(10% 50% 50%)") << std::string("the hue takes a number or an angle");
    QTest::newRow("channel with unit") << std::string("rgb(10px 0 0)") << std::string("red takes a number, a percentage or 'none'");
    QTest::newRow("word for a channel") << std::string("oklab(50% red 0)") << std::string("a takes a number, a percentage or 'none'");
    QTest::newRow("alpha without value") << std::string("rgb(1 2 3 /)") << std::string("one alpha after '/'");
    QTest::newRow("color() unknown space") << std::string("color(adobe 1 0 0)") << std::string("unknown colour space 'adobe'");
    QTest::newRow("color() without space") << std::string("color(1 0 0)") << std::string("starts with a colour space");
    QTest::newRow("calc is not read") << std::string("rgb(calc(1) 2 3)") << std::string("calc()");
    // Numbers that overflow, or that make a channel overflow, are refused as out of range instead
    // of being clamped like rgb(300 …): 1e999 itself, 1e300 as a lab axis, 41e300% as lightness.
    QTest::newRow("number out of range") << std::string("rgb(1e999 0 0)") << std::string("out of range");
    QTest::newRow("huge lab value") << std::string("lab(50 1e300 0)") << std::string("out of range");
    QTest::newRow("huge hsl lightness") << std::string("hsla(4, 50%, 41e300%, -.3)") << std::string("out of range");
    QTest::newRow("stray character") << std::string("rgb(1 2 3;)") << std::string("unexpected ';'");
    QTest::newRow("decimal above white") << std::string("16777216") << std::string("runs from 0 to 16777215");
    QTest::newRow("R,G,B above 255") << std::string("256,0,0") << std::string("run from 0 to 255");
    QTest::newRow("R,G,B two parts") << std::string("1,2") << std::string("not a colour");
    // After the '#' every character up to the end is taken as a digit, so the refusal names the
    // space before "x".
    QTest::newRow("text after a colour") << std::string("#336699 x") << std::string("' ' is not a hexadecimal digit");
    // The three-digit short form that "#369" allows is refused for c-hex.
    QTest::newRow("c-hex short") << std::string("0x369") << std::string("not a colour");
    QTest::newRow("non-ASCII") << std::string("r\xC3\xA9" "d") << std::string("not a colour");
}

void TestColourForms::refuses()
{
    QFETCH(std::string, text);
    QFETCH(std::string, reason);
    const auto reading = ReadColour(text);
    QVERIFY2(!reading, text.c_str());
    // The reason must appear somewhere in the message, and the message must stay on one line.
    QVERIFY2(reading.error().find(reason) != std::string::npos, reading.error().c_str());
    QVERIFY2(reading.error().find('\n') == std::string::npos, reading.error().c_str());
}

void TestColourForms::notes()
{
    // An opaque sRGB colour gives no note; a dropped alpha gives one note naming its value; a
    // colour outside sRGB that also has alpha gives two, with the gamut note last.
    QVERIFY(ReadingNotes(*ReadColour("#336699")).empty());
    const auto alpha = ReadingNotes(*ReadColour("rgb(0 0 0 / 25%)"));
    QCOMPARE(alpha.size(), std::size_t(1));
    QVERIFY2(alpha.front().find("alpha 0.25 dropped") != std::string::npos, alpha.front().c_str());
    const auto both = ReadingNotes(*ReadColour("color(display-p3 0 1 0 / 0.5)"));
    QCOMPARE(both.size(), std::size_t(2));
    QVERIFY2(both.back().find("outside sRGB") != std::string::npos, both.back().c_str());
}

void TestColourForms::expandsTemplates_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expanded");
    // Every row expands 0x336699. "{{" and "}}" stand for single braces, so "{{{hex}}}" is a
    // brace, the hex text and a brace; the placeholders are r, g, b and the form names.
    QTest::newRow("plain text") << std::string("no placeholders") << std::string("no placeholders");
    QTest::newRow("empty") << std::string("") << std::string("");
    QTest::newRow("channels") << std::string("{r}/{g}/{b}") << std::string("51/102/153");
    QTest::newRow("forms") << std::string("--c: {css-hex}; /* {oklch} */") << std::string("--c: #336699; /* oklch(49.931% 0.099 250.433) */");
    QTest::newRow("braces") << std::string("{{{hex}}}") << std::string("{#336699}");
    QTest::newRow("Color(r, g, b)") << std::string("Color({r}, {g}, {b})") << std::string("Color(51, 102, 153)");
    // Forms are joined with nothing between them: "#336699", "51,102,153", "10053171", "0x336699".
    QTest::newRow("every form") << std::string("{hex}{rgb}{decimal}{c-hex}") << std::string("#33669951,102,153100531710x336699");
}

void TestColourForms::expandsTemplates()
{
    QFETCH(std::string, text);
    QFETCH(std::string, expanded);
    const auto result = ExpandTemplate(text, Rgb(0x336699));
    QVERIFY2(result, result ? "" : result.error().reason.c_str());
    QCOMPARE(*result, expanded);
}

void TestColourForms::refusesTemplates_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("reason");
    // Placeholder names match exactly, so "{hsl}" and "{HEX}" are unknown, as is an empty "{}".
    QTest::newRow("unknown placeholder") << std::string("{hsl}") << std::string("unknown placeholder {hsl}");
    QTest::newRow("upper case name") << std::string("{HEX}") << std::string("unknown placeholder {HEX}");
    QTest::newRow("empty placeholder") << std::string("a{}b") << std::string("unknown placeholder {}");
    // A '{' with no '}' and a '}' that is not doubled are both errors, not literal text.
    QTest::newRow("unclosed") << std::string("{hex") << std::string("without its '}'");
    QTest::newRow("lone close") << std::string("hex}") << std::string("a lone '}'");
}

void TestColourForms::refusesTemplates()
{
    QFETCH(std::string, text);
    QFETCH(std::string, reason);
    const auto result = ExpandTemplate(text, Rgb(0x336699));
    QVERIFY(!result);
    QVERIFY2(result.error().reason.find(reason) != std::string::npos, result.error().reason.c_str());
}

void TestColourForms::wholeCubeReadsBack_data()
{
    // One row per entry of FormNames, named after the form, so the walk covers every form the
    // table lists.
    QTest::addColumn<Form>("form");
    for (const FormName &known : FormNames)
        QTest::newRow(std::string(known.name).c_str()) << known.form;
}

// Every colour (every 31st under the sanitizers) written in the form and read back: the same
// colour, opaque, not gamut mapped, and the text keeps the writing rules. The cube is split
// between threads; failures are gathered and checked here.
void TestColourForms::wholeCubeReadsBack()
{
    QFETCH(Form, form);
    // The OKLab and OKLCH forms may use five decimals and the others four, matching the most that
    // writesForms shows for each.
    const int mostDecimals = (form == Form::Oklab || form == Form::Oklch) ? 5 : 4;
    // hardware_concurrency may return 0; the clamp turns that into one thread and caps the walk at
    // eight.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<long> failures{0};
    std::atomic<long> walked{0};
    std::mutex firstMutex;
    std::vector<QString> first;
    const auto start = std::chrono::steady_clock::now();
    // Worker p visits p * stride and then steps by threads * stride, so the workers interleave and
    // together visit each multiple of the stride from 0 to White exactly once. Each keeps its
    // counts local and adds them to the atomics once, at its end.
    const auto walk = [&](unsigned part) {
        long failed = 0;
        long count = 0;
        for (LongColor color = LongColor(part) * CubeStride; color <= White; color += LongColor(threads) * CubeStride) {
            ++count;
            const std::string text = WriteForm(form, color);
            const auto reading = ReadColour(text);
            // The rule check comes first, and a read error or a wrong read-back replaces its
            // message, so a reported rule means the text did read back right.
            QString problem = RuleBroken(text, mostDecimals);
            if (!reading)
                problem = QString::fromStdString(reading.error());
            else if (reading->color != color || reading->mapped || reading->alpha != 1.0)
                problem = QStringLiteral("read back as ") + QString::fromStdString(HexText(reading->color));
            if (problem.isEmpty())
                continue;
            // Each worker records only its first five failures, under firstMutex since several may
            // append at once; later failures are only counted.
            if (++failed <= 5) {
                const std::lock_guard lock(firstMutex);
                first.push_back(QString::fromStdString(HexText(color) + " -> " + text + ": ") + problem);
            }
        }
        failures += failed;
        walked += count;
    };
    // Workers run no QCOMPARE or QVERIFY: those macros end in a return, which inside the lambda
    // would only end that worker's walk; every check runs here after all workers have joined.
    std::vector<std::thread> workers;
    for (unsigned part = 0; part < threads; ++part)
        workers.emplace_back(walk, part);
    for (std::thread &worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Prints the count, time and thread count for each form to standard output.
    std::printf("%s: %ld colours in %.1f s on %u threads\n", std::string(NameOf(form)).c_str(), walked.load(), seconds, threads);
    // The count proves the interleaving: with stride 1 it is all 16777216 colours, and with stride
    // 31 it is 16777215 / 31 + 1 = 541201 multiples.
    QCOMPARE(walked.load(), long((White / CubeStride) + 1));
    for (const QString &problem : first)
        qWarning("%s", qPrintable(problem));
    QCOMPARE(failures.load(), 0L);
}

// No widgets are used, so QTEST_GUILESS_MAIN builds only a core application.
QTEST_GUILESS_MAIN(TestColourForms)
#include "tst_colourforms.moc"
