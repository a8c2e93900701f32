#pragma once

#include "colour/longcolor.h"
#include "core/result.h"

namespace palettes {

// The hue bar shows the hue circle in 256 rows of one colour each: red at the top, then
// magenta, blue, cyan, green, yellow and red again at the bottom, moving by 6 a row in one
// channel at a time.
inline constexpr int HueBarRows = 256;

// The colour of row `row`, 0 at the top. Fails with Subscript outside 0 to 255.
core::Result<colour::LongColor> HueBarColor(int row);

} // namespace palettes
