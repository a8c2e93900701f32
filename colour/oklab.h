#pragma once

#include "colourspaces.h"

namespace colour {

// OKLab (L 0 to 1 for black to white) from linear-light sRGB and back, through XYZ D65 with
// the matrices of CSS Color 4. Both are unbounded.
Vec3 LinearSrgbToOklab(Vec3 linear);
Vec3 OklabToLinearSrgb(Vec3 oklab);

// The distance of two OKLab colours (deltaEOK).
double DeltaEOK(Vec3 first, Vec3 second);

} // namespace colour
