/*
 * Turns a colour into text in any of the named forms, and reads text in several forms back into a
 * colour. For hsl, hwb, oklab and oklch, FewestDecimals picks the fewest decimals whose numbers,
 * read back through the matching CSS constructor, land on the same colour without gamut mapping.
 * ReadColour tries the shapes in a fixed order (0x hex, plain decimal, R,G,B, then CSS), and when
 * the CSS reader rejects a bare hex string it returns a hint instead. FormNames is the one table
 * that maps forms to names and names to forms.
 */
#include "colourforms.h"

#include "csscolour.h"
#include "oklab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace colour {

namespace {

// Four decimals are enough for every colour in every form but oklab and oklch, where about one
// colour in 500 (saturated colours with one channel near 0) needs five.
constexpr int MostDecimals = 5;

// Indexed by a count of decimals from 0 to MostDecimals.
constexpr double PowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0};

// A number written with a fixed count of decimals, as the integer `scaled` = value * 10^decimals.
// The text denotes scaled / 10^decimals exactly, and a reader's nearest double to it is that
// quotient (division rounds correctly), so the check below reads back what a reader reads.
struct Written {
    long long scaled = 0;
    int decimals = 0;

    double value() const { return static_cast<double>(scaled) / PowersOfTen[decimals]; }

    // Trailing zeros and a trailing point dropped; 0 never has a sign.
    std::string text() const
    {
        // Trailing zeros come off the integer: scaled -1250 with 3 decimals becomes 125 with 2
        // places and then "-1.25"; scaled 5 with 3 decimals is padded to "0005" and becomes
        // "0.005".
        long long magnitude = scaled < 0 ? -scaled : scaled;
        int places = decimals;
        while (places > 0 && magnitude % 10 == 0) {
            magnitude /= 10;
            --places;
        }
        std::string digits = std::to_string(magnitude);
        if (places > 0) {
            if (digits.size() <= static_cast<std::size_t>(places))
                digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
            digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
        }
        return scaled < 0 ? '-' + digits : digits;
    }
};

Written Fixed(double value, int decimals)
{
    // llround rounds half away from zero, so 0.125 at two decimals is 12.5 and becomes 13.
    return {std::llround(value * PowersOfTen[decimals]), decimals};
}

// A hue kept below 360 after rounding.
Written FixedHue(double hue, int decimals)
{
    Written written = Fixed(hue, decimals);
    const auto full = static_cast<long long>(360.0 * PowersOfTen[decimals]);
    // A hue that rounds up to 360 wraps to 0: 359.7 with no decimals is written as 0.
    if (written.scaled >= full)
        written.scaled -= full;
    return written;
}

struct Numbers {
    std::array<std::string, 3> texts;
};



// The three numbers with the fewest decimals for which `colourOf`, given the numbers the texts
// read back as, gives the colour without gamut mapping it; the hue (at `hueIndex`, or none for -1) stays below 360.
template <typename ColourOf>
Numbers FewestDecimals(const Vec3 &values, int hueIndex, LongColor color, ColourOf colourOf)
{
    std::array<Written, 3> written;
    // All three numbers use the same count of decimals, raised one at a time from 0. If no count
    // up to MostDecimals reads back to the colour, the texts from the last pass are kept. Each
    // text then drops its own trailing zeros.
    for (int decimals = 0; decimals <= MostDecimals; ++decimals) {
        Vec3 read{};
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<std::size_t>(i);
            written[k] = i == hueIndex ? FixedHue(values[k], decimals) : Fixed(values[k], decimals);
            read[k] = written[k].value();
        }
        // A candidate counts only when it reads back as this very colour and gamut mapping was not
        // needed to reach it.
        if (const SrgbFit fit = colourOf(read); fit.color == color && !fit.mapped)
            break;
    }
    return {{written[0].text(), written[1].text(), written[2].text()}};
}

std::array<double, 256> LinearChannels()
{
    std::array<double, 256> table{};
    for (int k = 0; k < 256; ++k)
        table[static_cast<std::size_t>(k)] = LinearFromSrgb(k / 255.0);
    return table;
}

Vec3 EncodedOf(LongColor color) { return {RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0}; }

Vec3 OklabOf(LongColor color)
{
    // Built once, on the first call, with the linear value of each 8-bit level, so converting a
    // colour takes three lookups.
    static const std::array<double, 256> linear = LinearChannels();
    const Vec3 oklab = LinearSrgbToOklab({linear[static_cast<std::size_t>(RedOf(color))],
                                          linear[static_cast<std::size_t>(GreenOf(color))],
                                          linear[static_cast<std::size_t>(BlueOf(color))]});
    // For a grey, a and b are set to exactly 0, so oklab writes them as 0 and oklch gets a chroma
    // of 0.
    if (RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color))
        return {oklab[0], 0.0, 0.0};
    return oklab;
}

std::string HexDigits(LongColor color)
{
    // Six lowercase hex digits and the terminating NUL; each channel is 0 to 255, so it takes two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::string WriteHsl(LongColor color)
{
    const Numbers n = FewestDecimals(SrgbToHsl(EncodedOf(color)), 0, color, [](const Vec3 &v) {
        return HslColour(v[0], FromPercentage(v[1], 100.0), FromPercentage(v[2], 100.0), Mapping::OnlyTell);
    });
    return "hsl(" + n.texts[0] + ' ' + n.texts[1] + "% " + n.texts[2] + "%)";
}

std::string WriteHwb(LongColor color)
{
    const Numbers n = FewestDecimals(SrgbToHwb(EncodedOf(color)), 0, color, [](const Vec3 &v) {
        return HwbColour(v[0], FromPercentage(v[1], 100.0), FromPercentage(v[2], 100.0), Mapping::OnlyTell);
    });
    return "hwb(" + n.texts[0] + ' ' + n.texts[1] + "% " + n.texts[2] + "%)";
}

std::string WriteOklab(LongColor color)
{
    const Vec3 oklab = OklabOf(color);
    // Lightness is written as a percentage: it is scaled by 100 here and read back through
    // FromPercentage with 1.0. -1 is passed because oklab has no hue.
    const Numbers n = FewestDecimals({oklab[0] * 100.0, oklab[1], oklab[2]}, -1, color, [](const Vec3 &v) {
        return OklabColour(FromPercentage(v[0], 1.0), v[1], v[2], Mapping::OnlyTell);
    });
    return "oklab(" + n.texts[0] + "% " + n.texts[1] + ' ' + n.texts[2] + ')';
}

std::string WriteOklch(LongColor color)
{
    const Vec3 oklch = RectangularToPolar(OklabOf(color));
    // The hue is the third number, so index 2 keeps it below 360.
    const Numbers n = FewestDecimals({oklch[0] * 100.0, oklch[1], oklch[2]}, 2, color, [](const Vec3 &v) {
        return OklchColour(FromPercentage(v[0], 1.0), v[1], v[2], Mapping::OnlyTell);
    });
    return "oklch(" + n.texts[0] + "% " + n.texts[1] + ' ' + n.texts[2] + ')';
}

// " " gives rgb(255 0 0), and ", " gives rgb(255, 0, 0).
std::string RgbFunction(LongColor color, const char *separator)
{
    return "rgb(" + std::to_string(RedOf(color)) + separator + std::to_string(GreenOf(color)) + separator
        + std::to_string(BlueOf(color)) + ')';
}

bool AllOf(std::string_view text, bool (*test)(char))
{
    // Empty text passes no test, so an empty string counts as neither digits nor hex.
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits only (at most nine, so the value fits), as a number.
int DigitsValue(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "R,G,B": three integers 0 to 255 with commas, blanks allowed around each. Nothing when the
// text has another shape.
std::optional<core::Result<ColourReading, std::string>> ReadProgramRgb(std::string_view text)
{
    std::array<int, 3> channels{};
    std::size_t start = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t comma = text.find(',', start);
        // The first two parts must end at a comma and the last must not, so "1,2" and "1,2,3,4"
        // fall through to the other readers.
        if ((k < 2) != (comma != std::string_view::npos))
            return std::nullopt;
        const std::string_view part = Trimmed(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!AllOf(part, IsDigit))
            return std::nullopt;
        // A part of more than three digits is set to 256, which fails the range check below
        // without DigitsValue overflowing.
        channels[k] = part.size() > 3 ? 256 : DigitsValue(part);
        start = comma + 1;
    }
    // Nothing means another shape; a Result holding a message means the shape matched but a
    // channel is above 255, and reading ends with that message.
    if (std::any_of(channels.begin(), channels.end(), [](int c) { return c > 255; }))
        return core::Result<ColourReading, std::string>(std::string("R,G,B channels run from 0 to 255"));
    return core::Result<ColourReading, std::string>(ColourReading{Compose(channels[0], channels[1], channels[2]), 1.0, false});
}

core::Result<ColourReading, std::string> ReadDecimal(std::string_view digits)
{
    // Leading zeros go but one digit stays, so "000" reads as 0. More than eight digits left is
    // already out of range, so DigitsValue sees at most eight.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.size() > 8 || DigitsValue(digits) > White)
        return std::string("a decimal colour runs from 0 to 16777215");
    return ColourReading{DigitsValue(digits), 1.0, false};
}

bool IsBareHex(std::string_view text)
{
    // The lengths of the CSS hex forms; this is used only to word the hint.
    return (text.size() == 3 || text.size() == 4 || text.size() == 6 || text.size() == 8) && AllOf(text, IsHexDigit);
}

} // namespace

std::optional<Form> FormNamed(std::string_view name)
{
    for (const FormName &known : FormNames)
        if (known.name == name)
            return known.form;
    return std::nullopt;
}

std::string_view NameOf(Form form)
{
    for (const FormName &known : FormNames)
        if (known.form == form)
            return known.name;
    // A form that is not in FormNames gets the first entry's name.
    return FormNames.front().name;
}

std::string WriteForm(Form form, LongColor color)
{
    switch (form) {
    case Form::Hex:
        return HexText(color);
    case Form::Rgb:
        return RgbText(color);
    case Form::Decimal:
        return DecimalText(color);
    case Form::CssHex:
        return '#' + HexDigits(color);
    case Form::CssRgb:
        return RgbFunction(color, " ");
    case Form::CssRgbLegacy:
        return RgbFunction(color, ", ");
    case Form::CssHsl:
        return WriteHsl(color);
    case Form::CssHwb:
        return WriteHwb(color);
    case Form::Oklab:
        return WriteOklab(color);
    case Form::Oklch:
        return WriteOklch(color);
    // CHex leaves the switch for the shared 0x return below, which also serves any value outside
    // the enum.
    case Form::CHex:
        break;
    }
    return "0x" + HexDigits(color);
}

core::Result<ColourReading, std::string> ReadColour(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    // "0x" followed by six hex digits is rewritten as "#rrggbb" and read by the CSS reader.
    if (trimmed.size() == 8 && (trimmed.starts_with("0x") || trimmed.starts_with("0X"))
        && AllOf(trimmed.substr(2), IsHexDigit))
        return ReadCssColour("#" + std::string(trimmed.substr(2)));
    // Digits are tried before CSS, so "123456" is the decimal 123456; if the CSS reader rejects
    // "ff0000", the message suggests "#ff0000".
    if (AllOf(trimmed, IsDigit))
        return ReadDecimal(trimmed);
    if (const auto rgb = ReadProgramRgb(trimmed))
        return *rgb;
    const auto css = ReadCssColour(trimmed);
    if (!css && IsBareHex(trimmed))
        return "'" + std::string(trimmed) + "' is not a colour; did you mean '#" + std::string(trimmed) + "'?";
    return css;
}

std::vector<std::string> ReadingNotes(const ColourReading &reading)
{
    std::vector<std::string> notes;
    // Alpha is written with up to five decimals and its trailing zeros dropped, so 0.5 gives
    // "alpha 0.5 dropped".
    if (reading.alpha < 1.0)
        notes.push_back("alpha " + Fixed(reading.alpha, MostDecimals).text() + " dropped: the colour is taken as opaque");
    if (reading.mapped)
        notes.push_back("the colour lies outside sRGB and was brought into it by CSS gamut mapping");
    return notes;
}

} // namespace colour
