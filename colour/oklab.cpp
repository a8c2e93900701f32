/*
 * Converts linear-light sRGB to OKLab and back, and measures the distance of two OKLab colours.
 * The XYZ steps are multiplied into one matrix each way when the file's constants are first set
 * up, so a conversion is two matrix-vector products with a cube root or a cube in LMS between
 * them. The folded matrices are set up after the matrices they are made from, in the order the
 * file gives.
 */
#include "oklab.h"

#include <cmath>

namespace colour {

namespace {

using Matrix = std::array<Vec3, 3>;

Vec3 Multiply(const Matrix &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// A plain 3 by 3 product with a applied after b, so Multiply(Product(a, b), v) equals Multiply(a,
// Multiply(b, v)); `product` starts zeroed so that each sum builds up from 0.
Matrix Product(const Matrix &a, const Matrix &b)
{
    Matrix product{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                product[row][column] += a[row][k] * b[k][column];
    return product;
}

const Matrix LinearSrgbToXyz{{
    {506752.0 / 1228815.0, 87881.0 / 245763.0, 12673.0 / 70218.0},
    {87098.0 / 409605.0, 175762.0 / 245763.0, 12673.0 / 175545.0},
    {7918.0 / 409605.0, 87881.0 / 737289.0, 1001167.0 / 1053270.0},
}};
const Matrix XyzToLinearSrgb{{
    {12831.0 / 3959.0, -329.0 / 214.0, -1974.0 / 3959.0},
    {-851781.0 / 878810.0, 1648619.0 / 878810.0, 36519.0 / 878810.0},
    {705.0 / 12673.0, -2585.0 / 12673.0, 705.0 / 667.0},
}};
const Matrix XyzToLms{{
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
}};
const Matrix LmsToOklab{{
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
}};
const Matrix LmsToXyz{{
    {1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
    {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
    {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816},
}};
const Matrix OklabToLms{{
    {1.0, 0.3963377773761749, 0.2158037573099136},
    {1.0, -0.1055613458156586, -0.0638541728258133},
    {1.0, -0.0894841775298119, -1.2914855480194092},
}};

// The two XYZ steps folded into one matrix each way; sRGB is the only space written here.
const Matrix LinearSrgbToLms = Product(XyzToLms, LinearSrgbToXyz);
// The reverse of the forward fold: LMS to XYZ first, then XYZ to sRGB, which is why LmsToXyz is
// the right-hand factor.
const Matrix LmsToLinearSrgb = Product(XyzToLinearSrgb, LmsToXyz);

} // namespace

Vec3 LinearSrgbToOklab(Vec3 linear)
{
    const Vec3 lms = Multiply(LinearSrgbToLms, linear);
    // std::cbrt keeps the sign of a negative LMS value (a colour outside the sRGB gamut), where
    // std::pow with 1/3 would give NaN.
    return Multiply(LmsToOklab, {std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])});
}

Vec3 OklabToLinearSrgb(Vec3 oklab)
{
    const Vec3 root = Multiply(OklabToLms, oklab);
    // Cubing undoes the cube root and also keeps the sign, so a round trip returns the input up to
    // rounding.
    return Multiply(LmsToLinearSrgb, {root[0] * root[0] * root[0], root[1] * root[1] * root[1], root[2] * root[2] * root[2]});
}

double DeltaEOK(Vec3 first, Vec3 second)
{
    // Euclidean distance over L, a and b; equal colours give 0.
    return std::sqrt((first[0] - second[0]) * (first[0] - second[0]) + (first[1] - second[1]) * (first[1] - second[1])
                     + (first[2] - second[2]) * (first[2] - second[2]));
}

} // namespace colour
