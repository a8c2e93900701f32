#pragma once

#include "colour/longcolor.h"
#include "gradientstrip.h"
#include "grids.h"

#include <vector>

namespace toolkit {
class PictureBox;
}

namespace palettes {

// Clears the box's drawing and draws `entries` (entry 1 first) into the grid's cells in the
// grid's order: each cell filled in its colour, then outlined one pixel wide, in white where
// the entry equals `markColor` and in black elsewhere. A later cell paints over the edge it
// shares with an earlier one.
void DrawGrid(toolkit::PictureBox &box, const GridLayout &grid, const std::vector<colour::LongColor> &entries,
              colour::LongColor markColor);

// Draws the strip's columns over the box's whole height, then the ruler of tenths with
// inverted lines and its digits in `textColor`. Leaves the box in copy-pen mode.
void DrawGradientStrip(toolkit::PictureBox &box, const StripColors &columns, colour::LongColor textColor);

} // namespace palettes
