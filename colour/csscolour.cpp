/*
 * Turns the numeric values of CSS Color 4's colour functions into 24-bit sRGB. Each applies the
 * function's clamping, then passes the result to FitEncodedSrgb when it is gamma-encoded (rgb,
 * hsl, hwb and color(srgb)), or to FitLinearSrgb when it is linear light (Lab, LCh, OKLab, OKLCh
 * and the other predefined spaces). It also takes encoded sRGB back to HSL and HWB. HslToSrgb
 * serves both HSL and HWB, and Hue serves both inverses.
 */
#include "csscolour.h"

#include "oklab.h"

#include <algorithm>
#include <cmath>

namespace colour {

namespace {

double NormalizedHue(double degrees)
{
    // fmod keeps the sign of its first argument, so -30 becomes 330 and 720 becomes 0.
    double hue = std::fmod(degrees, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    return hue;
}

// HSL to gamma-encoded sRGB, saturation and lightness 0 to 1.
Vec3 HslToSrgb(double hue, double saturation, double lightness)
{
    hue = NormalizedHue(hue);
    // n = 0, 8 and 4 give red, green and blue; k is the position on a 12-step wheel and the
    // clipped term is -1 to 1. Example: hue 0, s 1, l 0.5 gives red 0.5 + 0.5 = 1 and green 0.5 -
    // 0.5 = 0.
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30.0, 12.0);
        const double a = saturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {f(0.0), f(8.0), f(4.0)};
}

// The hue of gamma-encoded sRGB in degrees, and its largest and smallest channels.
struct HueOf {
    double hue = 0.0;
    double max = 0.0;
    double min = 0.0;
};

HueOf Hue(const Vec3 &c)
{
    HueOf result;
    result.max = std::max({c[0], c[1], c[2]});
    result.min = std::min({c[0], c[1], c[2]});
    const double d = result.max - result.min;
    // A grey keeps hue 0.
    if (d == 0.0)
        return result;
    double hue = 0.0;
    // The channel that is largest picks the sector; the +6 keeps a red-led hue positive. Example:
    // (1, 0, 0.5) gives -0.5 + 6 = 5.5, i.e. 330 degrees.
    if (result.max == c[0])
        hue = (c[1] - c[2]) / d + (c[1] < c[2] ? 6.0 : 0.0);
    else if (result.max == c[1])
        hue = (c[2] - c[0]) / d + 2.0;
    else
        hue = (c[0] - c[1]) / d + 4.0;
    result.hue = hue * 60.0;
    // Keeps the hue below 360.
    if (result.hue >= 360.0)
        result.hue -= 360.0;
    return result;
}

} // namespace

SrgbFit RgbColour(double red, double green, double blue, Mapping mapping)
{
    return FitEncodedSrgb({std::clamp(red, 0.0, 255.0) / 255.0, std::clamp(green, 0.0, 255.0) / 255.0,
                           std::clamp(blue, 0.0, 255.0) / 255.0},
                          mapping);
}

SrgbFit HslColour(double hue, double saturation, double lightness, Mapping mapping)
{
    // Only a negative saturation is clamped here; lightness is passed on unclamped.
    return FitEncodedSrgb(HslToSrgb(hue, std::max(saturation, 0.0) / 100.0, lightness / 100.0), mapping);
}

SrgbFit HwbColour(double hue, double whiteness, double blackness, Mapping mapping)
{
    const double white = whiteness / 100.0;
    const double black = blackness / 100.0;
    // When whiteness and blackness add up to 100% or more, the result is a grey of white / (white
    // + black); e.g. 60% and 60% give 0.5.
    if (white + black >= 1.0) {
        const double grey = white / (white + black);
        return FitEncodedSrgb({grey, grey, grey}, mapping);
    }
    // The pure hue at full saturation is squeezed between the whiteness and 1 minus the blackness.
    Vec3 rgb = HslToSrgb(hue, 1.0, 0.5);
    for (double &channel : rgb)
        channel = channel * (1.0 - white - black) + white;
    return FitEncodedSrgb(rgb, mapping);
}

SrgbFit LabColour(double lightness, double a, double b, Mapping mapping)
{
    // Only L is clamped; a and b are unbounded.
    return FitLinearSrgb(LabToLinearSrgb({std::clamp(lightness, 0.0, 100.0), a, b}), mapping);
}

SrgbFit LchColour(double lightness, double chroma, double hue, Mapping mapping)
{
    // A negative chroma becomes 0 before the polar form is turned into a and b.
    const Vec3 lab = PolarToRectangular({std::clamp(lightness, 0.0, 100.0), std::max(chroma, 0.0), hue});
    return FitLinearSrgb(LabToLinearSrgb(lab), mapping);
}

SrgbFit OklabColour(double lightness, double a, double b, Mapping mapping)
{
    return FitLinearSrgb(OklabToLinearSrgb({std::clamp(lightness, 0.0, 1.0), a, b}), mapping);
}

SrgbFit OklchColour(double lightness, double chroma, double hue, Mapping mapping)
{
    const Vec3 oklab = PolarToRectangular({std::clamp(lightness, 0.0, 1.0), std::max(chroma, 0.0), hue});
    return FitLinearSrgb(OklabToLinearSrgb(oklab), mapping);
}

SrgbFit PredefinedColour(PredefinedSpace space, Vec3 coordinates, Mapping mapping)
{
    // sRGB coordinates are already encoded, so they skip the linear path.
    if (space == PredefinedSpace::Srgb)
        return FitEncodedSrgb(coordinates, mapping);
    return FitLinearSrgb(PredefinedToLinearSrgb(space, coordinates), mapping);
}

Vec3 SrgbToHsl(Vec3 encoded)
{
    const HueOf h = Hue(encoded);
    const double lightness = (h.min + h.max) / 2.0;
    const double d = h.max - h.min;
    double saturation = 0.0;
    // A grey, black or white keeps saturation 0, which also avoids dividing by 0. Example: (0.2,
    // 0.4, 0.6) gives lightness 0.4, saturation 0.2 / 0.4 = 50% and hue 210.
    if (d != 0.0 && lightness != 0.0 && lightness != 1.0)
        saturation = (h.max - lightness) / std::min(lightness, 1.0 - lightness);
    return {h.hue, saturation * 100.0, lightness * 100.0};
}

Vec3 SrgbToHwb(Vec3 encoded)
{
    const HueOf h = Hue(encoded);
    // Whiteness is the smallest channel and blackness 1 minus the largest; (0.2, 0.4, 0.6) gives
    // 210, 20%, 40%.
    return {h.hue, h.min * 100.0, (1.0 - h.max) * 100.0};
}

} // namespace colour
