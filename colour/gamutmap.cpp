#include "gamutmap.h"

#include "oklab.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace colour {

namespace {

constexpr double Jnd = 0.02;
constexpr double Epsilon = 0.0001;

Vec3 EncodedFromLinear(const Vec3 &linear)
{
    return {SrgbFromLinear(linear[0]), SrgbFromLinear(linear[1]), SrgbFromLinear(linear[2])};
}

Vec3 LinearFromEncoded(const Vec3 &encoded)
{
    return {LinearFromSrgb(encoded[0]), LinearFromSrgb(encoded[1]), LinearFromSrgb(encoded[2])};
}

Vec3 OklchToSrgb(const Vec3 &oklch) { return EncodedFromLinear(OklabToLinearSrgb(PolarToRectangular(oklch))); }

bool Finite(const Vec3 &v)
{
    return std::all_of(v.begin(), v.end(), [](double c) { return std::isfinite(c); });
}

bool InGamut(const Vec3 &encoded)
{
    return std::all_of(encoded.begin(), encoded.end(), [](double v) { return v >= 0.0 && v <= 1.0; });
}

Vec3 Clipped(Vec3 encoded)
{
    for (double &v : encoded)
        v = std::clamp(v, 0.0, 1.0);
    return encoded;
}

// Whether every channel rounds (half up) into 0 to 255.
bool RoundsIntoRange(const Vec3 &encoded)
{
    return std::all_of(encoded.begin(), encoded.end(), [](double v) { return v * 255.0 >= -0.5 && v * 255.0 < 255.5; });
}

LongColor Rounded(const Vec3 &encoded)
{
    return Compose(ChannelOf(encoded[0]), ChannelOf(encoded[1]), ChannelOf(encoded[2]));
}

// The linear-light values where the encoded channel reaches k - 0.5 steps, k = 0 to 256: the
// rounding of linear values without the transfer function's power, which is what a reading
// spends most of its time on.
std::array<double, 257> HalfStepBounds()
{
    std::array<double, 257> bounds{};
    for (int k = 0; k <= 256; ++k)
        bounds[static_cast<std::size_t>(k)] = LinearFromSrgb((k - 0.5) / 255.0);
    return bounds;
}

const std::array<double, 257> LinearHalfSteps = HalfStepBounds();

bool LinearRoundsIntoRange(const Vec3 &linear)
{
    return std::all_of(linear.begin(), linear.end(), [](double v) { return v >= LinearHalfSteps.front() && v < LinearHalfSteps.back(); });
}

// For each of 4096 equal parts of 0 to 1 in linear light, the channel at its start, so that a
// lookup needs a step or two instead of a search.
constexpr int Parts = 4096;

std::array<int, Parts + 1> ChannelAtParts()
{
    std::array<int, Parts + 1> channels{};
    int channel = 0;
    for (int part = 0; part <= Parts; ++part) {
        const double linear = static_cast<double>(part) / Parts;
        while (channel < 255 && linear >= LinearHalfSteps[static_cast<std::size_t>(channel) + 1])
            ++channel;
        channels[static_cast<std::size_t>(part)] = channel;
    }
    return channels;
}

const std::array<int, Parts + 1> ChannelAtPart = ChannelAtParts();

// The number of half steps 1 to 255 at or below a value that rounds into range: its channel,
// rounded half up.
int LinearChannelOf(double linear)
{
    const int part = std::clamp(static_cast<int>(linear * Parts), 0, Parts);
    int channel = ChannelAtPart[static_cast<std::size_t>(part)];
    while (channel > 0 && linear < LinearHalfSteps[static_cast<std::size_t>(channel)])
        --channel;
    while (channel < 255 && linear >= LinearHalfSteps[static_cast<std::size_t>(channel) + 1])
        ++channel;
    return channel;
}

// A colour outside sRGB, as OKLab, gamut mapped; huge coordinates can overflow on the way.
SrgbFit Mapped(const Vec3 &oklab)
{
    const Vec3 oklch = RectangularToPolar(oklab);
    if (!Finite(oklch))
        return {Black, false, false};
    return {Rounded(GamutMapOklchToSrgb(oklch)), true};
}

} // namespace

int ChannelOf(double encoded)
{
    if (std::isnan(encoded))
        return 0;
    return std::clamp(static_cast<int>(std::floor(encoded * 255.0 + 0.5)), 0, 255);
}

Vec3 GamutMapOklchToSrgb(Vec3 oklch)
{
    if (oklch[0] >= 1.0)
        return {1.0, 1.0, 1.0};
    if (oklch[0] <= 0.0)
        return {0.0, 0.0, 0.0};
    Vec3 current = oklch;
    if (const Vec3 direct = OklchToSrgb(current); InGamut(direct))
        return direct;
    const auto delta = [](const Vec3 &clipped, const Vec3 &currentOklch) {
        return DeltaEOK(LinearSrgbToOklab(LinearFromEncoded(clipped)), PolarToRectangular(currentOklch));
    };
    Vec3 clipped = Clipped(OklchToSrgb(current));
    if (delta(clipped, current) < Jnd)
        return clipped;
    double min = 0.0;
    double max = oklch[1];
    bool minInGamut = true;
    while (max - min > Epsilon) {
        const double chroma = (min + max) / 2.0;
        current[1] = chroma;
        const Vec3 encoded = OklchToSrgb(current);
        if (minInGamut && InGamut(encoded)) {
            min = chroma;
            continue;
        }
        clipped = Clipped(encoded);
        const double e = delta(clipped, current);
        if (e < Jnd) {
            if (Jnd - e < Epsilon)
                return clipped;
            minInGamut = false;
            min = chroma;
        } else {
            max = chroma;
        }
    }
    return clipped;
}

SrgbFit FitEncodedSrgb(Vec3 encoded, Mapping mapping)
{
    if (!Finite(encoded))
        return {Black, false, false};
    if (RoundsIntoRange(encoded))
        return {Rounded(encoded), false};
    if (mapping == Mapping::OnlyTell)
        return {Black, true};
    return Mapped(LinearSrgbToOklab(LinearFromEncoded(encoded)));
}

SrgbFit FitLinearSrgb(Vec3 linear, Mapping mapping)
{
    if (!Finite(linear))
        return {Black, false, false};
    if (LinearRoundsIntoRange(linear))
        return {Compose(LinearChannelOf(linear[0]), LinearChannelOf(linear[1]), LinearChannelOf(linear[2])), false};
    if (mapping == Mapping::OnlyTell)
        return {Black, true};
    return Mapped(LinearSrgbToOklab(linear));
}

} // namespace colour
