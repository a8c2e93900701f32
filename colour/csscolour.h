#pragma once

#include "colourspaces.h"
#include "gamutmap.h"

namespace colour {

// A CSS percentage as the number it stands for, where 100% is `hundredPercent`.
inline double FromPercentage(double percent, double hundredPercent) { return percent / 100.0 * hundredPercent; }

// The colours of CSS Color 4's functions from their values, after percentages and angle units
// are turned into numbers: each applies the clamping CSS Color 4 does when it parses the
// function, then brings the colour into 24-bit sRGB (gamut mapping it where needed). Reading
// a text and checking a written one both go through these, so the two always agree.
SrgbFit RgbColour(double red, double green, double blue, Mapping mapping = Mapping::Map);               // 0 to 255
SrgbFit HslColour(double hue, double saturation, double lightness, Mapping mapping = Mapping::Map);     // degrees, 0 to 100
SrgbFit HwbColour(double hue, double whiteness, double blackness, Mapping mapping = Mapping::Map);      // degrees, 0 to 100
SrgbFit LabColour(double lightness, double a, double b, Mapping mapping = Mapping::Map);                // L 0 to 100
SrgbFit LchColour(double lightness, double chroma, double hue, Mapping mapping = Mapping::Map);
SrgbFit OklabColour(double lightness, double a, double b, Mapping mapping = Mapping::Map);              // L 0 to 1
SrgbFit OklchColour(double lightness, double chroma, double hue, Mapping mapping = Mapping::Map);
SrgbFit PredefinedColour(PredefinedSpace space, Vec3 coordinates, Mapping mapping = Mapping::Map);

// Hue 0 to 360 (excluded), saturation and lightness 0 to 100 of gamma-encoded sRGB 0 to 1;
// a grey has hue 0.
Vec3 SrgbToHsl(Vec3 encoded);
// Hue, whiteness and blackness the same way.
Vec3 SrgbToHwb(Vec3 encoded);

} // namespace colour
