#pragma once

#include "colourspaces.h"
#include "longcolor.h"

namespace colour {

// A colour brought to the program's 24-bit sRGB, and whether it lay outside sRGB.
struct SrgbFit {
    LongColor color = Black;
    bool mapped = false;
    bool finite = true; // false when a coordinate overflowed: there is no colour
};

// A colour given as OKLCH (L 0 to 1, hue in degrees) brought into sRGB by CSS Color 4's gamut
// mapping: chroma is reduced at constant lightness and hue, by binary search, until clipping
// the result changes it by less than a just noticeable difference (deltaEOK 0.02). Gives
// gamma-encoded sRGB, each channel 0 to 1.
Vec3 GamutMapOklchToSrgb(Vec3 oklch);

// What to do with a colour outside sRGB: map it, or only say that it lies outside (leaving the
// colour black), which is all a check of a written text needs and much quicker.
enum class Mapping { Map, OnlyTell };

// Gamma-encoded or linear-light sRGB, unbounded, as a 24-bit colour. Channels are rounded half
// up; a colour whose channels all round into 0 to 255 is taken as it is, any other is gamut
// mapped (and says so). Non-finite coordinates give no colour (`finite` false).
SrgbFit FitEncodedSrgb(Vec3 encoded, Mapping mapping = Mapping::Map);
SrgbFit FitLinearSrgb(Vec3 linear, Mapping mapping = Mapping::Map);

// One gamma-encoded channel 0 to 1 as 0 to 255, rounded half up.
int ChannelOf(double encoded);

} // namespace colour
