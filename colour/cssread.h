#pragma once

#include "core/result.h"
#include "longcolor.h"

#include <optional>
#include <string>
#include <string_view>

namespace colour {

// A colour read from a text, as the program keeps it, with what was lost on the way.
struct ColourReading {
    LongColor color = Black;
    double alpha = 1.0;  // the text's alpha, 0 to 1; the program keeps none, so below 1 it is dropped
    bool mapped = false; // the colour lay outside sRGB and was gamut mapped into it
};

// A CSS Color 4 colour: hex with 3, 4, 6 or 8 digits; rgb()/rgba() and hsl()/hsla() in the
// comma and the space syntax; hwb(), lab(), lch(), oklab(), oklch(); color() with srgb,
// srgb-linear, display-p3, a98-rgb, prophoto-rgb, rec2020, xyz, xyz-d50 and xyz-d65; the 148
// named colours and transparent. Any case; white space around the text is ignored. Values are
// clamped where CSS Color 4 clamps them when it parses; colours outside sRGB are gamut mapped.
// Fails with the reason, in one line. Relative colours, calc() and comments are not read.
core::Result<ColourReading, std::string> ReadCssColour(std::string_view text);

// The colour of a CSS named colour, its name in lower case; nothing for another name.
std::optional<LongColor> CssNamedColour(std::string_view lowerCaseName);

} // namespace colour
