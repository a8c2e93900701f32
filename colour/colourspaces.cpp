/*
 * Converts coordinates from the spaces CSS Color 4 names, and from CIE Lab, into linear-light
 * sRGB, and turns lightness, chroma and hue into lightness, a and b and back. Each RGB space is
 * first linearised with its own transfer curve, taken to XYZ with its matrix, Bradford-adapted
 * from D50 to D65 where the space is D50-based, and then multiplied into linear sRGB. The curves
 * work on the magnitude and put the sign back, so negative, out-of-gamut inputs stay negative.
 * Only the constant matrices and the D50 white are shared between the functions.
 */
#include "colourspaces.h"

#include <cmath>
#include <numbers>

namespace colour {

namespace {

using Matrix = std::array<Vec3, 3>;

// Each output coordinate is the dot product of one matrix row with v.
Vec3 Multiply(const Matrix &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The matrices of CSS Color 4, in the rational form it gives where it has one.
const Matrix XyzD65ToLinearSrgb{{
    {12831.0 / 3959.0, -329.0 / 214.0, -1974.0 / 3959.0},
    {-851781.0 / 878810.0, 1648619.0 / 878810.0, 36519.0 / 878810.0},
    {705.0 / 12673.0, -2585.0 / 12673.0, 705.0 / 667.0},
}};
const Matrix LinearP3ToXyzD65{{
    {608311.0 / 1250200.0, 189793.0 / 714400.0, 198249.0 / 1000160.0},
    {35783.0 / 156275.0, 247089.0 / 357200.0, 198249.0 / 2500400.0},
    {0.0, 32229.0 / 714400.0, 5220557.0 / 5000800.0},
}};
const Matrix LinearA98ToXyzD65{{
    {573536.0 / 994567.0, 263643.0 / 1420810.0, 187206.0 / 994567.0},
    {591459.0 / 1989134.0, 6239551.0 / 9945670.0, 374412.0 / 4972835.0},
    {53769.0 / 1989134.0, 351524.0 / 4972835.0, 4929758.0 / 4972835.0},
}};
const Matrix LinearRec2020ToXyzD65{{
    {63426534.0 / 99577255.0, 20160776.0 / 139408157.0, 47086771.0 / 278816314.0},
    {26158966.0 / 99577255.0, 472592308.0 / 697040785.0, 8267143.0 / 139408157.0},
    {0.0, 19567812.0 / 697040785.0, 295819943.0 / 278816314.0},
}};
const Matrix LinearProphotoToXyzD50{{
    {0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
    {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
    {0.0, 0.0, 0.82510460251046020},
}};
// Bradford chromatic adaptation.
const Matrix XyzD50ToD65{{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};

// The D50 white of CIE Lab, from its 4-figure chromaticity.
const Vec3 D50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Zero counts as positive, which does no harm because every curve below gives 0 for a magnitude of
// 0.
double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// Applies one transfer curve to each coordinate on its own.
template <typename Curve>
Vec3 Each(const Vec3 &v, Curve curve)
{
    return {curve(v[0]), curve(v[1]), curve(v[2])};
}

// A pure power curve with no linear segment near 0; the exponent 563/256 is about 2.199.
double LinearFromA98(double v) { return Sign(v) * std::pow(std::fabs(v), 563.0 / 256.0); }

double LinearFromProphoto(double v)
{
    const double magnitude = std::fabs(v);
    // Below 16/512 = 0.03125 the encoding is linear with slope 16, so dividing undoes it; above
    // that it is a 1.8 power, e.g. 0.5 gives about 0.287.
    return magnitude <= 16.0 / 512.0 ? v / 16.0 : Sign(v) * std::pow(magnitude, 1.8);
}

double LinearFromRec2020(double v)
{
    constexpr double Alpha = 1.09929682680944;
    constexpr double Beta = 0.018053968510807;
    const double magnitude = std::fabs(v);
    // Beta * 4.5, about 0.0812, is the encoded value where the linear segment ends; below it the
    // value is divided by 4.5, above it the BT.2020 power law with exponent 1 / 0.45 is inverted.
    return magnitude < Beta * 4.5 ? v / 4.5 : Sign(v) * std::pow((magnitude + Alpha - 1.0) / Alpha, 1.0 / 0.45);
}

// The sRGB matrix expects D65, so D50 XYZ is adapted first.
Vec3 XyzD50ToLinearSrgb(const Vec3 &xyz) { return Multiply(XyzD65ToLinearSrgb, Multiply(XyzD50ToD65, xyz)); }

} // namespace

double LinearFromSrgb(double encoded)
{
    const double magnitude = std::fabs(encoded);
    // The cutoff 0.04045 is 12.92 times the linear cutoff 0.0031308 of SrgbFromLinear. Example:
    // encoded 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    if (magnitude <= 0.04045)
        return encoded / 12.92;
    return Sign(encoded) * std::pow((magnitude + 0.055) / 1.055, 2.4);
}

double SrgbFromLinear(double linear)
{
    const double magnitude = std::fabs(linear);
    // Example: linear 0.214 gives 1.055 * 0.214^(1/2.4) - 0.055, about 0.5, which undoes
    // LinearFromSrgb.
    if (magnitude > 0.0031308)
        return Sign(linear) * (1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055);
    return 12.92 * linear;
}

Vec3 PredefinedToLinearSrgb(PredefinedSpace space, Vec3 c)
{
    // XyzD65 leaves the switch and uses the final return, which also takes any value outside the
    // enumerators.
    switch (space) {
    case PredefinedSpace::Srgb:
        return Each(c, LinearFromSrgb);
    case PredefinedSpace::SrgbLinear:
        return c;
    case PredefinedSpace::DisplayP3:
        // Display P3 uses the sRGB curve but has its own primaries.
        return Multiply(XyzD65ToLinearSrgb, Multiply(LinearP3ToXyzD65, Each(c, LinearFromSrgb)));
    case PredefinedSpace::A98Rgb:
        return Multiply(XyzD65ToLinearSrgb, Multiply(LinearA98ToXyzD65, Each(c, LinearFromA98)));
    case PredefinedSpace::ProphotoRgb:
        return XyzD50ToLinearSrgb(Multiply(LinearProphotoToXyzD50, Each(c, LinearFromProphoto)));
    case PredefinedSpace::Rec2020:
        return Multiply(XyzD65ToLinearSrgb, Multiply(LinearRec2020ToXyzD65, Each(c, LinearFromRec2020)));
    case PredefinedSpace::XyzD50:
        // XYZ inputs are already linear, so no curve is applied.
        return XyzD50ToLinearSrgb(c);
    case PredefinedSpace::XyzD65:
        break;
    }
    return Multiply(XyzD65ToLinearSrgb, c);
}

Vec3 LabToLinearSrgb(Vec3 lab)
{
    constexpr double Kappa = 24389.0 / 27.0;
    constexpr double Epsilon = 216.0 / 24389.0;
    // The f values of the CIE Lab inverse; each axis is cubed when the cube exceeds Epsilon and
    // uses the linear segment with Kappa otherwise.
    const double f1 = (lab[0] + 16.0) / 116.0;
    const double f0 = lab[1] / 500.0 + f1;
    const double f2 = f1 - lab[2] / 200.0;
    const double x = f0 * f0 * f0 > Epsilon ? f0 * f0 * f0 : (116.0 * f0 - 16.0) / Kappa;
    // Lightness is tested directly: Kappa * Epsilon is exactly 8. Example: L 50 with a = b = 0
    // gives f1 = 66/116 and y about 0.184.
    const double y = lab[0] > Kappa * Epsilon ? f1 * f1 * f1 : lab[0] / Kappa;
    const double z = f2 * f2 * f2 > Epsilon ? f2 * f2 * f2 : (116.0 * f2 - 16.0) / Kappa;
    // The normalised x, y, z are scaled by the D50 white before the D50 to sRGB path.
    return XyzD50ToLinearSrgb({x * D50White[0], y * D50White[1], z * D50White[2]});
}

Vec3 PolarToRectangular(Vec3 lch)
{
    // a = C cos h and b = C sin h; e.g. chroma 10 at 90 degrees gives a near 0 and b = 10.
    const double radians = lch[2] * std::numbers::pi / 180.0;
    return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

Vec3 RectangularToPolar(Vec3 lab)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    // Only a chroma of exactly 0 is forced to hue 0; atan2 gives -180 to 180, and negative hues
    // are lifted into 0 to 360.
    double hue = chroma == 0.0 ? 0.0 : std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi;
    if (hue < 0.0)
        hue += 360.0;
    return {lab[0], chroma, hue};
}

} // namespace colour
