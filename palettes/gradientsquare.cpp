#include "gradientsquare.h"

#include "colour/depth.h"

#include <array>
#include <cstdint>

namespace palettes {

namespace {

using core::Failure;
using colour::IsColor;
using colour::LongColor;

constexpr int MaxChannel = 255;
constexpr int FullMix = MaxChannel * MaxChannel;

// Channel value of the pixel in BMP row `bmpRow` (0 at the bottom) and column x, before depth
// reduction: i * x * C / 65025 + (255 - x) rounded to the nearest integer. The odd divisor
// never leaves a tie, so the integer form below is exact.
constexpr int ChannelValue(int channel, int x, int bmpRow)
{
    return (2 * bmpRow * x * channel + FullMix) / (2 * FullMix) + MaxChannel - x;
}

// ReduceChannel of every channel value, looked up per pixel instead of computed 196608 times.
using ReductionTable = std::array<std::uint8_t, MaxChannel + 1>;

core::Result<ReductionTable> MakeReductionTable(int colorStep)
{
    ReductionTable table{};
    for (int value = 0; value <= MaxChannel; ++value) {
        const auto reduced = colour::ReduceChannel(value, colorStep);
        if (!reduced)
            return reduced.error();
        table[value] = *reduced;
    }
    return table;
}

} // namespace

core::Result<LongColor> GradientSquarePixel(LongColor base, int x, int y, int colorStep)
{
    if (!IsColor(base))
        return Failure::Overflow;
    if (x < 0 || x >= GradientSquareSide || y < 0 || y >= GradientSquareSide)
        return Failure::Subscript;
    const int bmpRow = GradientSquareSide - 1 - y;
    const auto red = colour::ReduceChannel(ChannelValue(colour::RedOf(base), x, bmpRow), colorStep);
    const auto green = colour::ReduceChannel(ChannelValue(colour::GreenOf(base), x, bmpRow), colorStep);
    const auto blue = colour::ReduceChannel(ChannelValue(colour::BlueOf(base), x, bmpRow), colorStep);
    if (!red || !green || !blue)
        return Failure::Overflow;
    return colour::Compose(*red, *green, *blue);
}

core::Result<image::Buffer> GradientSquareBuffer(LongColor base, int colorStep)
{
    if (!IsColor(base))
        return Failure::Overflow;
    const auto reduction = MakeReductionTable(colorStep);
    if (!reduction)
        return reduction.error();
    const ReductionTable &reduce = *reduction;
    const int red = colour::RedOf(base);
    const int green = colour::GreenOf(base);
    const int blue = colour::BlueOf(base);

    image::Buffer buffer(GradientSquareBufferSize, 0);
    // 256 pixels of 3 bytes make 768, a multiple of 4: the rows need no padding.
    colour::Bytes row(std::size_t{GradientSquareSide} * 3);
    std::int32_t position = image::BmpHeaderSize;
    for (int bmpRow = 0; bmpRow < GradientSquareSide; ++bmpRow) {
        for (int x = 0; x < GradientSquareSide; ++x) {
            std::uint8_t *pixel = row.data() + 3 * x;
            pixel[0] = reduce[ChannelValue(blue, x, bmpRow)];
            pixel[1] = reduce[ChannelValue(green, x, bmpRow)];
            pixel[2] = reduce[ChannelValue(red, x, bmpRow)];
        }
        if (!image::AppendBytes(buffer, row, position))
            return Failure::Subscript;
    }
    return buffer;
}

} // namespace palettes
