#pragma once

#include "longcolor.h"

#include <cstdint>

namespace colour {

// The colour depth as a quantisation step applied to every channel alike.
inline constexpr int Depth24Bit = 1;
inline constexpr int Depth16Bit = 8;
inline constexpr int DepthWebSafe = 51;

// A channel 0 to 255 reduced to the depth `colorStep` (1, 8 or 51; any step from 1 works):
// down to a multiple of the step, except at the top of the range: a value above 255 - step
// is raised by one first (so at the web-safe step 254 goes up to 255), and 255 stays 255 at
// every step. Fails with Overflow for a value outside 0 to 255 or a step below 1.
core::Result<std::uint8_t> ReduceChannel(int value, int colorStep);

// Every channel of the colour reduced; byte 3 is dropped.
LongColor ReduceColor(LongColor color, int colorStep);

} // namespace colour
