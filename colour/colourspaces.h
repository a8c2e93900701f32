#pragma once

#include <array>

namespace colour {

// Three coordinates of a colour in some space.
using Vec3 = std::array<double, 3>;

// The sRGB transfer function and its inverse, extended to values outside 0 to 1 by mirroring
// at 0 and continuing the curve above 1, as CSS Color 4 does.
double LinearFromSrgb(double encoded);
double SrgbFromLinear(double linear);

// The RGB and XYZ spaces that CSS Color 4's color() function names.
enum class PredefinedSpace { Srgb, SrgbLinear, DisplayP3, A98Rgb, ProphotoRgb, Rec2020, XyzD50, XyzD65 };

// Coordinates in a predefined space (RGB encoded with that space's own curve, 0 to 1 within
// its gamut; XYZ with Y 1 for white) as linear-light sRGB, unbounded.
Vec3 PredefinedToLinearSrgb(PredefinedSpace space, Vec3 coordinates);

// CIE Lab (D50, L 0 to 100) as linear-light sRGB, unbounded.
Vec3 LabToLinearSrgb(Vec3 lab);

// Lightness, chroma and hue in degrees to lightness, a and b, and back. The hue of a chroma of
// exactly 0 comes out as 0.
Vec3 PolarToRectangular(Vec3 lch);
Vec3 RectangularToPolar(Vec3 lab);

} // namespace colour
