/*
 * Parses a CSS Color 4 colour text into a ColourReading. After trimming, a leading '#' goes to
 * ReadHex, a bare name to the named colours, and name( … ) to ReadFunction. ReadFunction splits
 * the inside into a fixed-capacity TokenList, SplitArguments sorts it into three values and an
 * optional alpha in the space or comma syntax, and each function's reader turns the tokens into
 * numbers for the csscolour functions, which build and fit the colour. Every failure is a one-line
 * message in core::Result, and the first failing step ends the reading.
 */
#include "cssread.h"

#include "csscolour.h"
#include "tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace colour {

namespace {

using Reading = core::Result<ColourReading, std::string>;
using Number = core::Result<double, std::string>;

// The whitespace of CSS; a vertical tab is not among it.
bool IsCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_'; }

// -1 marks a non-hexadecimal character; ReadHex checks for it.
int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Lowercases ASCII letters only; other bytes are kept as they are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsCssSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCssSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

ColourReading Opaque(LongColor color) { return {color, 1.0, false}; }

Reading Fitted(const SrgbFit &fit, double alpha)
{
    // A colour that did not come out finite is refused; otherwise the reading keeps the fit's
    // mapped flag.
    if (!fit.finite)
        return std::string("a value is out of range");
    return ColourReading{fit.color, alpha, fit.mapped};
}

// The named colours of CSS that the program's own list lacks, holds under another name
// ("cornflower", "fuchia") or with another value ("darkseagreen"), as 0xRRGGBB.
struct CssOnlyName {
    std::string_view name;
    std::uint32_t rrggbb;
};
// Searched before NamedColors, so these names get the CSS value.
constexpr CssOnlyName CssOnlyNames[] = {
    {"cornflowerblue", 0x6495ED}, {"darkgrey", 0xA9A9A9},       {"darkseagreen", 0x8FBC8F}, {"darkslategrey", 0x2F4F4F},
    {"dimgrey", 0x696969},        {"fuchsia", 0xFF00FF},        {"grey", 0x808080},         {"lightgray", 0xD3D3D3},
    {"lightslategrey", 0x778899}, {"rebeccapurple", 0x663399}, {"slategrey", 0x708090},
};
// Names that CssNamedColour refuses instead of looking them up in NamedColors.
constexpr std::string_view ProgramOnlyNames[] = {"cornflower", "fuchia", "darkseagreen"};

// --- hex ---

Reading ReadHex(std::string_view digits)
{
    // The length test comes first, so the loop never writes past values[8].
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        return std::string("a CSS hex colour has 3, 4, 6 or 8 hexadecimal digits after '#'");
    int values[8] = {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0)
            return "'" + std::string(1, digits[i]) + "' is not a hexadecimal digit";
    }
    int channels[4] = {0, 0, 0, 255};
    // In the short form each digit stands for itself twice, digit * 17, e.g. 'a' gives 170 = 0xAA;
    // the long form pairs digits. With 3 or 6 digits alpha stays 255, i.e. 1; "#3366cc80" gives
    // 128 / 255, about 0.502.
    const bool shortForm = digits.size() <= 4;
    const std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (std::size_t k = 0; k < count; ++k)
        channels[k] = shortForm ? values[k] * 17 : values[2 * k] * 16 + values[2 * k + 1];
    return ColourReading{Compose(channels[0], channels[1], channels[2]), channels[3] / 255.0, false};
}

// --- the values inside a function ---

struct Token {
    enum class Kind { Number, Percentage, Dimension, Ident, Comma, Slash };
    // A number with no '%' or unit keeps this default kind.
    Kind kind = Kind::Number;
    double value = 0.0;
    std::string_view text; // as written: the whole token, any case
    std::string_view unit; // a dimension's unit, any case
};

// ASCII case-insensitive equality with a lower-case word.
bool Is(std::string_view text, std::string_view lower)
{
    // The second argument must already be lower case; only the first is folded.
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The tokens between a function's brackets, kept without allocating: a colour has at most
// nine (a colour space, three values with two commas, and an alpha after a comma or "/").
class TokenList {
public:
    static constexpr std::size_t Capacity = 9;

    // Returns false when full instead of writing past the array; Tokens turns that into "too many
    // values".
    bool push(const Token &token)
    {
        if (m_size == Capacity)
            return false;
        m_items[m_size++] = token;
        return true;
    }
    // The list must not be empty; the rest shift down by one.
    void dropFirst()
    {
        std::copy(m_items.begin() + 1, m_items.begin() + static_cast<std::ptrdiff_t>(m_size), m_items.begin());
        --m_size;
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Token &operator[](std::size_t i) const { return m_items[i]; }
    const Token *begin() const { return m_items.data(); }
    const Token *end() const { return m_items.data() + m_size; }

private:
    std::array<Token, Capacity> m_items{};
    std::size_t m_size = 0;
};

// Accepts "5", ".5", "+5" and "-.5"; a lone sign or dot does not start a number.
bool StartsNumber(std::string_view s, std::size_t i)
{
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i < s.size() && s[i] == '.')
        ++i;
    return i < s.size() && IsDigit(s[i]);
}

// A CSS number from `i`, which StartsNumber accepted: sign, digits, fraction, exponent.
core::Result<double, std::string> ScanNumber(std::string_view s, std::size_t &i)
{
    const std::size_t start = i;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    // The fraction is taken only when a digit follows the dot, so "5." stops before the dot.
    if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        // The exponent is taken only with digits after it, so in "5em" the "em" stays for the
        // unit; "1e3" gives 1000.
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    std::string_view number = s.substr(start, i - start);
    // std::from_chars does not accept a leading '+', so it is dropped.
    if (number.front() == '+')
        number.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Catches a number too large for a double, such as "1e999", as well as one that is not finite.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return "the number " + std::string(s.substr(start, i - start)) + " is out of range";
    return value;
}

core::Result<TokenList, std::string> Tokens(std::string_view s)
{
    TokenList tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const std::size_t start = i;
        Token token;
        // Whitespace only separates tokens.
        if (IsCssSpace(c)) {
            ++i;
            continue;
        }
        if (c == ',' || c == '/') {
            token.kind = c == ',' ? Token::Kind::Comma : Token::Kind::Slash;
            ++i;
        } else if (StartsNumber(s, i)) {
            const auto value = ScanNumber(s, i);
            if (!value)
                return value.error();
            token.value = *value;
            // A '%' or a letter right after the number makes a percentage or a dimension; the unit
            // runs over letters, digits, '-' and '_'.
            if (i < s.size() && s[i] == '%') {
                token.kind = Token::Kind::Percentage;
                ++i;
            } else if (i < s.size() && IsLetter(s[i])) {
                const std::size_t unit = i;
                while (i < s.size() && IsNameChar(s[i]))
                    ++i;
                token.kind = Token::Kind::Dimension;
                token.unit = s.substr(unit, i - unit);
            }
        } else if (IsLetter(c) || (c == '-' && i + 1 < s.size() && IsLetter(s[i + 1]))) {
            while (i < s.size() && IsNameChar(s[i]))
                ++i;
            token.kind = Token::Kind::Ident;
        } else if (c == '(' || c == ')') {
            return std::string("nested brackets (calc() and the like) are not read");
        } else {
            return "unexpected '" + std::string(1, c) + "'";
        }
        // Every kind keeps the text it was written with, for messages.
        token.text = s.substr(start, i - start);
        if (!tokens.push(token))
            return std::string("too many values");
    }
    return tokens;
}

std::string Shown(const Token &token) { return std::string(token.text); }

bool IsNone(const Token &token) { return token.kind == Token::Kind::Ident && Is(token.text, "none"); }

// The three values of a function and its alpha, in the space syntax (values, optionally "/"
// and the alpha) or, where the function has one, the comma syntax.
struct Arguments {
    std::array<Token, 3> values{};
    std::optional<Token> alpha;
    bool commas = false;
};

core::Result<Arguments, std::string> SplitArguments(const TokenList &tokens, const std::string &function,
                                                    bool commasAllowed)
{
    Arguments arguments;
    // A single comma puts the whole list into the comma syntax.
    const bool anyComma = std::any_of(tokens.begin(), tokens.end(), [](const Token &t) { return t.kind == Token::Kind::Comma; });
    if (anyComma) {
        if (!commasAllowed)
            return function + "() takes its values separated by spaces, not commas";
        arguments.commas = true;
        // Five tokens are three values with two commas; seven add a comma and the alpha.
        if (tokens.size() != 5 && tokens.size() != 7)
            return function + "() with commas takes three values and an optional alpha";
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const bool wantComma = i % 2 == 1;
            // Commas must sit at the odd positions and values at the even ones; a '/' at an even
            // position is caught by the next test.
            if ((tokens[i].kind == Token::Kind::Comma) != wantComma)
                return function + "() with commas takes three values and an optional alpha, each after a comma";
            if (tokens[i].kind == Token::Kind::Slash)
                return function + "() with commas gives the alpha after a comma, not '/'";
        }
        for (std::size_t k = 0; k < 3; ++k)
            arguments.values[k] = tokens[2 * k];
        if (tokens.size() == 7)
            arguments.alpha = tokens[6];
        for (const Token &value : arguments.values)
            if (IsNone(value))
                return function + "() with commas does not take 'none'";
        if (arguments.alpha && IsNone(*arguments.alpha))
            return function + "() with commas does not take 'none'";
        return arguments;
    }
    std::size_t count = 0;
    // Counts every value before the first '/', though only three are kept, so "1 2 3 4" is
    // refused.
    for (; count < tokens.size() && tokens[count].kind != Token::Kind::Slash; ++count) {
        if (count < 3)
            arguments.values[count] = tokens[count];
    }
    if (count != 3)
        return function + "() takes three values, and an alpha after '/'";
    if (count < tokens.size()) {
        // After '/' there must be exactly one token: "1 2 3 /" and "1 2 3 / 0.5 0.6" both fail.
        if (tokens.size() != count + 2)
            return function + "() takes one alpha after '/'";
        arguments.alpha = tokens[count + 1];
    }
    return arguments;
}

// A number or a percentage (100% standing for `hundredPercent`), or none, which is 0.
Number NumberOrPercentage(const Token &token, double hundredPercent, const char *what)
{
    // Example: 50% with hundredPercent 255 gives 127.5; a dimension or another name falls through
    // to the error.
    switch (token.kind) {
    case Token::Kind::Number:
        return token.value;
    case Token::Kind::Percentage:
        return FromPercentage(token.value, hundredPercent);
    case Token::Kind::Ident:
        if (IsNone(token))
            return 0.0;
        break;
    default:
        break;
    }
    return std::string(what) + " takes a number, a percentage or 'none', not '" + Shown(token) + "'";
}

Number Hue(const Token &token)
{
    // A bare number is taken as degrees; percentages are refused.
    if (token.kind == Token::Kind::Number)
        return token.value;
    if (IsNone(token))
        return 0.0;
    if (token.kind == Token::Kind::Dimension) {
        if (Is(token.unit, "deg"))
            return token.value;
        // 400 grad make a full turn, so a grad is 0.9 degrees.
        if (Is(token.unit, "grad"))
            return token.value * 0.9;
        if (Is(token.unit, "rad"))
            return token.value * 180.0 / std::numbers::pi;
        if (Is(token.unit, "turn"))
            return token.value * 360.0;
        return "the hue's unit '" + std::string(token.unit) + "' is none of deg, grad, rad, turn";
    }
    return "the hue takes a number or an angle (deg, grad, rad, turn), not '" + Shown(token) + "'";
}

// The alpha, clamped to 0 to 1; 1 when the text gives none.
Number Alpha(const std::optional<Token> &token)
{
    // No alpha means opaque; the clamp turns 150% into 1.
    if (!token)
        return 1.0;
    const auto alpha = NumberOrPercentage(*token, 1.0, "the alpha");
    if (!alpha)
        return alpha;
    return std::clamp(*alpha, 0.0, 1.0);
}

// The three values read with one reader each; stops at the first that fails.
template <typename First, typename Second, typename Third>
core::Result<Vec3, std::string> Values(const Arguments &arguments, First first, Second second, Third third)
{
    // The values are read in order, so the message is that of the first bad one.
    const Number a = first(arguments.values[0]);
    if (!a)
        return a.error();
    const Number b = second(arguments.values[1]);
    if (!b)
        return b.error();
    const Number c = third(arguments.values[2]);
    if (!c)
        return c.error();
    return Vec3{*a, *b, *c};
}

Reading Finished(const Vec3 &values, double alpha, SrgbFit (*colourOf)(double, double, double, Mapping))
{
    // Reading always gamut maps.
    return Fitted(colourOf(values[0], values[1], values[2], Mapping::Map), alpha);
}

auto Scaled(double hundredPercent, const char *what)
{
    // Binds the scale and the value's name that NumberOrPercentage puts in its message.
    return [hundredPercent, what](const Token &token) { return NumberOrPercentage(token, hundredPercent, what); };
}

Reading ReadRgb(const Arguments &arguments)
{
    if (arguments.commas) {
        // The comma syntax allows no mix of numbers and percentages; the space syntax does.
        const auto kind = arguments.values[0].kind;
        for (const Token &value : arguments.values)
            if (value.kind != kind || (kind != Token::Kind::Number && kind != Token::Kind::Percentage))
                return std::string("rgb() with commas takes three numbers or three percentages, not a mix");
    }
    const auto values = Values(arguments, Scaled(255.0, "red"), Scaled(255.0, "green"), Scaled(255.0, "blue"));
    if (!values)
        return values.error();
    const auto alpha = Alpha(arguments.alpha);
    if (!alpha)
        return alpha.error();
    return Finished(*values, *alpha, RgbColour);
}

Reading ReadHslOrHwb(const Arguments &arguments, const std::string &function)
{
    const bool hsl = function == "hsl";
    // Commas reach this reader only for hsl(), since SplitArguments refuses them for hwb().
    if (arguments.commas)
        for (std::size_t i = 1; i < 3; ++i)
            if (arguments.values[i].kind != Token::Kind::Percentage)
                return std::string("hsl() with commas takes its saturation and lightness as percentages");
    const auto values = Values(arguments, Hue, Scaled(100.0, hsl ? "saturation" : "whiteness"),
                               Scaled(100.0, hsl ? "lightness" : "blackness"));
    if (!values)
        return values.error();
    const auto alpha = Alpha(arguments.alpha);
    if (!alpha)
        return alpha.error();
    return Finished(*values, *alpha, hsl ? HslColour : HwbColour);
}

Reading ReadLabLike(const Arguments &arguments, const std::string &function)
{
    const bool ok = function.starts_with("ok");
    const bool polar = function.ends_with("lch");
    // OKLab and OKLCH take 100% as L 1 and 0.4 for a, b or chroma; Lab takes L 100 and 125 for a
    // and b, LCH 150 for chroma. Example: "oklch(50% 25% 90)" gives L 0.5 and chroma 0.1.
    const double lightness = ok ? 1.0 : 100.0;
    const double axis = ok ? 0.4 : (polar ? 150.0 : 125.0);
    const auto values = polar ? Values(arguments, Scaled(lightness, "lightness"), Scaled(axis, "chroma"), Hue)
                              : Values(arguments, Scaled(lightness, "lightness"), Scaled(axis, "a"), Scaled(axis, "b"));
    if (!values)
        return values.error();
    const auto alpha = Alpha(arguments.alpha);
    if (!alpha)
        return alpha.error();
    if (ok)
        return Finished(*values, *alpha, polar ? OklchColour : OklabColour);
    return Finished(*values, *alpha, polar ? LchColour : LabColour);
}

struct SpaceName {
    std::string_view name;
    PredefinedSpace space;
};
// "xyz" names the same D65 space as "xyz-d65".
constexpr SpaceName SpaceNames[] = {
    {"srgb", PredefinedSpace::Srgb},          {"srgb-linear", PredefinedSpace::SrgbLinear},
    {"display-p3", PredefinedSpace::DisplayP3}, {"a98-rgb", PredefinedSpace::A98Rgb},
    {"prophoto-rgb", PredefinedSpace::ProphotoRgb}, {"rec2020", PredefinedSpace::Rec2020},
    {"xyz", PredefinedSpace::XyzD65},         {"xyz-d50", PredefinedSpace::XyzD50},
    {"xyz-d65", PredefinedSpace::XyzD65},
};

Reading ReadColorFunction(TokenList tokens)
{
    if (tokens.empty() || tokens[0].kind != Token::Kind::Ident)
        return std::string("color() starts with a colour space: srgb, srgb-linear, display-p3, a98-rgb, prophoto-rgb, rec2020, xyz, xyz-d50 or xyz-d65");
    const auto known = std::find_if(std::begin(SpaceNames), std::end(SpaceNames),
                                    [&](const SpaceName &s) { return Is(tokens[0].text, s.name); });
    if (known == std::end(SpaceNames))
        return "unknown colour space '" + Shown(tokens[0]) + "' in color(): use srgb, srgb-linear, display-p3, a98-rgb, prophoto-rgb, rec2020, xyz, xyz-d50 or xyz-d65";
    // The space name is removed before splitting; the list is a copy, so the caller's tokens are
    // untouched.
    tokens.dropFirst();
    const auto arguments = SplitArguments(tokens, "color", false);
    if (!arguments)
        return arguments.error();
    // 100% stands for 1 on every channel.
    const auto values = Values(*arguments, Scaled(1.0, "a channel"), Scaled(1.0, "a channel"), Scaled(1.0, "a channel"));
    if (!values)
        return values.error();
    const auto alpha = Alpha(arguments->alpha);
    if (!alpha)
        return alpha.error();
    return Fitted(PredefinedColour(known->space, *values), *alpha);
}

Reading ReadFunction(const std::string &name, std::string_view inside)
{
    const auto tokens = Tokens(inside);
    if (!tokens)
        return tokens.error();
    if (name == "color")
        return ReadColorFunction(*tokens);
    // rgba() and hsla() are read as rgb() and hsl(); the name as written is kept for
    // SplitArguments' messages.
    const std::string function = (name == "rgba" || name == "hsla") ? name.substr(0, 3) : name;
    const bool commasAllowed = function == "rgb" || function == "hsl";
    const auto arguments = SplitArguments(*tokens, name, commasAllowed);
    if (!arguments)
        return arguments.error();
    if (function == "rgb")
        return ReadRgb(*arguments);
    if (function == "hsl" || function == "hwb")
        return ReadHslOrHwb(*arguments, function);
    return ReadLabLike(*arguments, function);
}

// Compared with the name after lowercasing.
constexpr std::string_view FunctionNames[] = {"rgb", "rgba", "hsl", "hsla", "hwb", "lab", "lch", "oklab", "oklch", "color"};

} // namespace

std::optional<LongColor> CssNamedColour(std::string_view name)
{
    for (const CssOnlyName &entry : CssOnlyNames)
        if (entry.name == name)
            return Compose(static_cast<int>(entry.rrggbb >> 16), static_cast<int>((entry.rrggbb >> 8) & 0xFF),
                           static_cast<int>(entry.rrggbb & 0xFF));
    if (std::find(std::begin(ProgramOnlyNames), std::end(ProgramOnlyNames), name) != std::end(ProgramOnlyNames))
        return std::nullopt;
    // The search starts at index 1, so the first entry of NamedColors is never returned. Names are
    // compared exactly, so they must come in lower case, as ReadCssColour passes them.
    for (std::size_t i = 1; i < NamedColors.size(); ++i)
        if (NamedColors[i].name == name)
            return NamedColors[i].color;
    return std::nullopt;
}

core::Result<ColourReading, std::string> ReadCssColour(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty())
        return std::string("no colour given");
    // After '#' the rest of the text must be just the digits.
    if (text.front() == '#')
        return ReadHex(text.substr(1));
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
        ++nameEnd;
    const std::string name = Lower(text.substr(0, nameEnd));
    // A text made only of name characters and starting with a letter is read as a colour name;
    // "transparent" is black with alpha 0.
    if (nameEnd == text.size() && IsLetter(text.front())) {
        if (name == "transparent")
            return ColourReading{Black, 0.0, false};
        if (const auto named = CssNamedColour(name))
            return Opaque(*named);
        return "'" + std::string(text) + "' is no CSS colour name";
    }
    // The function name must be followed directly by '(', so "rgb (1 2 3)" is refused.
    if (name.empty() || text[nameEnd] != '(')
        return "'" + std::string(text) + "' is not a colour";
    if (std::find(std::begin(FunctionNames), std::end(FunctionNames), name) == std::end(FunctionNames))
        return "unknown colour function '" + name + "()'";
    if (text.back() != ')')
        return name + "() lacks its closing ')'";
    // The inside runs from after '(' to before the last ')'; "rgb(1 2 3)" has nameEnd 3, so the
    // inside is 10 - 3 - 2 = 5 characters, "1 2 3".
    return ReadFunction(name, text.substr(nameEnd + 1, text.size() - nameEnd - 2));
}

} // namespace colour
