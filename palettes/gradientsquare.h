#pragma once

#include "colour/longcolor.h"
#include "core/result.h"
#include "image/bmp.h"

#include <cstddef>

namespace palettes {

// The gradient square mixes white, black and a base colour on 256 x 256 pixels: white down
// the left column, the base colour at the top right, black at the bottom right.
inline constexpr int GradientSquareSide = 256;
inline constexpr std::size_t GradientSquareBufferSize =
    image::BmpHeaderSize + std::size_t{GradientSquareSide} * GradientSquareSide * 3;

// The colour of the square's pixel at column x (0 at the left) and row y (0 at the top) for
// the base colour, reduced to the depth `colorStep`. Each channel C is the exact
// i * x * C / 65025 + (255 - x) rounded to the nearest integer, where i = 255 - y.
// Fails with Overflow for a base colour outside 0 to 16777215 or a step below 1, and with
// Subscript for a pixel outside the square.
core::Result<colour::LongColor> GradientSquarePixel(colour::LongColor base, int x, int y,
                                                      int colorStep);

// A zero-filled buffer of GradientSquareBufferSize bytes holding the whole square from index
// 54 on as a 24-bit BMP image: rows bottom-up, each pixel blue, green, red. The header is
// left to image::WriteBmpFile(256, 256, buffer, path). Fails as GradientSquarePixel does.
core::Result<image::Buffer> GradientSquareBuffer(colour::LongColor base, int colorStep);

} // namespace palettes
