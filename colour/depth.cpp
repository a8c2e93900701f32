#include "depth.h"

namespace colour {

core::Result<std::uint8_t> ReduceChannel(int value, int colorStep)
{
    if (value < 0 || value > 255 || colorStep < 1)
        return core::Failure::Overflow;
    const int lifted = value > 255 - colorStep ? value + 1 : value;
    int reduced = lifted / colorStep * colorStep;
    // The lift makes 255 a multiple only for steps that divide 255 or 256; white stays white
    // at every other step too.
    if (reduced > 255 || value == 255)
        reduced = 255;
    return static_cast<std::uint8_t>(reduced);
}

LongColor ReduceColor(LongColor color, int colorStep)
{
    const auto reduce = [colorStep](int channel) { return ReduceChannel(channel, colorStep).valueOr(static_cast<std::uint8_t>(channel)); };
    return Compose(reduce(RedOf(color)), reduce(GreenOf(color)), reduce(BlueOf(color)));
}

} // namespace colour
