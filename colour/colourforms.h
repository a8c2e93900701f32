#pragma once

#include "core/result.h"
#include "cssread.h"
#include "longcolor.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colour {

// The forms a colour is written in, each with the name the command line and the settings use.
enum class Form { Hex, Rgb, Decimal, CssHex, CssRgb, CssRgbLegacy, CssHsl, CssHwb, Oklab, Oklch, CHex };

struct FormName {
    Form form;
    std::string_view name;
};

// Every form, in the order they are listed, the default (hex) first.
inline constexpr std::array<FormName, 11> FormNames{{
    {Form::Hex, "hex"},
    {Form::Rgb, "rgb"},
    {Form::Decimal, "decimal"},
    {Form::CssHex, "css-hex"},
    {Form::CssRgb, "css-rgb"},
    {Form::CssRgbLegacy, "css-rgb-legacy"},
    {Form::CssHsl, "css-hsl"},
    {Form::CssHwb, "css-hwb"},
    {Form::Oklab, "oklab"},
    {Form::Oklch, "oklch"},
    {Form::CHex, "c-hex"},
}};

std::optional<Form> FormNamed(std::string_view name);
std::string_view NameOf(Form form);

// The colour 0 to 16777215 in the form: "#336699", "51,102,153", "10053171", "#336699",
// "rgb(51 102 153)", "rgb(51, 102, 153)", "hsl(210 50% 40%)", "hwb(210 20% 40%)",
// "oklab(49.931% -0.033 -0.093)", "oklch(49.931% 0.099 250.433)", "0x336699". Numbers have
// the fewest decimals (the same for all numbers of the text) with which ReadColour gives the
// colour back without gamut mapping it: 0 to 4, and 5 for the few OKLab and OKLCH colours
// that need it; no trailing zeros, no "-0"; the hue of a grey is 0.
std::string WriteForm(Form form, LongColor color);

// Reads a colour in any written form: CSS Color 4 (see ReadCssColour), "0xRRGGBB", then the
// program's own forms: digits only are the decimal value, three integers 0 to 255 with commas
// are R,G,B. Fails with the reason in one line; a bare hex colour ("3366cc") is refused with
// the suggestion "#3366cc".
core::Result<ColourReading, std::string> ReadColour(std::string_view text);

// What the caller should be told about a reading: the alpha dropped, the colour gamut mapped.
std::vector<std::string> ReadingNotes(const ColourReading &reading);

} // namespace colour
