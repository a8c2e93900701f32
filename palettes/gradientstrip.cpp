#include "gradientstrip.h"

#include "colour/depth.h"

#include <cmath>
#include <cstdint>

namespace palettes {

namespace {

using core::Failure;
using colour::LongColor;

constexpr int Last = GradientStripColumnCount - 1;

// ((255 - i) * left + i * right) / 255 rounded to the nearest integer; the odd divisor never
// leaves a tie.
constexpr int Blend(int left, int right, int i)
{
    return (2 * ((Last - i) * left + i * right) + Last) / (2 * Last);
}

constexpr float TickLength = 5.0f;
constexpr int LabelOffset = 6; // the label starts this far left of its pass position

} // namespace

core::Result<StripColors> GradientStripColors(LongColor left, LongColor right, int colorStep)
{
    if (!colour::IsColor(left) || !colour::IsColor(right))
        return Failure::Overflow;
    StripColors colors{};
    for (int i = 0; i <= Last; ++i) {
        const LongColor blend = colour::Compose(Blend(colour::RedOf(left), colour::RedOf(right), i),
                                                Blend(colour::GreenOf(left), colour::GreenOf(right), i),
                                                Blend(colour::BlueOf(left), colour::BlueOf(right), i));
        colors[i] = colour::ReduceColor(blend, colorStep);
    }
    return colors;
}

core::Result<Ruler> RulerGeometry(float width, float height)
{
    if (!std::isfinite(height))
        return Failure::Overflow;
    const auto end = colour::RoundToInt32(width);
    const auto step = colour::RoundToInt32(width / 10.0f);
    if (!end || !step)
        return Failure::Overflow;

    const float baseline = 2.0f * height / 3.0f;
    Ruler ruler{baseline, baseline - TickLength, baseline + 1.0f, *step, {}};
    if (*step < 1)
        return ruler;
    // 64 bits, so that the last step past a bound near the top of the 32-bit range cannot
    // overflow.
    int label = 0;
    for (std::int64_t x = 0; x <= *end; x += *step) {
        const auto pass = static_cast<int>(x);
        ruler.ticks.push_back({pass - 1, pass - LabelOffset, label});
        ++label;
    }
    return ruler;
}

} // namespace palettes
