#pragma once

#include "colour/longcolor.h"
#include "core/result.h"

#include <array>
#include <vector>

namespace palettes {

// The gradient strip: 256 one-pixel columns blending from a left to a right colour, under a
// ruler of tenths.
inline constexpr int GradientStripColumnCount = 256;
using StripColors = std::array<colour::LongColor, GradientStripColumnCount>;

// The colour of every column, column i being round(((255 - i) * C1 + i * C2) / 255) per
// channel, reduced to the depth `colorStep` with ReduceColor. Column 0 is `left` and column
// 255 is `right`, both reduced. Fails with Overflow when either colour lies outside 0 to
// 16777215.
core::Result<StripColors> GradientStripColors(colour::LongColor left, colour::LongColor right,
                                                int colorStep);

// One pass of the ruler: a tick from (tickX, tickTop) to (tickX, baseline), and the label
// printed from (labelLeft, labelTop). The first pass has label 0, which is not printed.
struct RulerTick {
    int tickX;
    int labelLeft;
    int label;
};

// The ruler over a strip of width x height pixels: a line from (0, baseline) to
// (width, baseline) at two thirds of the height, and a tick every `step` pixels, a tenth of
// the width. A step below 1 (a width under 5 pixels) gives the line without ticks.
struct Ruler {
    float baseline;
    float tickTop;
    float labelTop;
    int step;
    std::vector<RulerTick> ticks;
};

// Fails with Overflow for a size that is not a finite number or does not fit 32 bits when
// rounded.
core::Result<Ruler> RulerGeometry(float width, float height);

} // namespace palettes
