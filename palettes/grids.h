#pragma once

#include "core/result.h"

namespace palettes {

struct PointF {
    float x;
    float y;
};

// A cell of a swatch grid; column 0 is at the left, row 0 at the top.
struct Cell {
    int column;
    int row;
};

// A cell's rectangle in pixels of the palette area, unrounded. Neighbouring cells share their
// edge lines: the bottom-right corner of one is exactly the top-left corner of the next.
struct CellCorners {
    PointF topLeft;
    PointF bottomRight;
};

struct CellSize {
    float width;
    float height;
};

// The order in which entries fill the cells: entry 1 goes into the first cell visited.
enum class VisitOrder { RowByRow, ColumnByColumn };

struct GridLayout {
    int columns;
    int rows;
    int cellsDrawn; // the grid shows entries 1 to cellsDrawn; any further cells stay empty
    VisitOrder order;
};

// The 140 named colours on 12 x 12 cells, row by row; the last four cells stay empty.
inline constexpr GridLayout WebGrid{12, 12, 140, VisitOrder::RowByRow};
// The 224 cross-platform colours on 16 x 14 cells, column by column.
inline constexpr GridLayout CrossPlatformGrid{16, 14, 224, VisitOrder::ColumnByColumn};

// The size of one cell when the grid fills an area of scaleWidth x scaleHeight pixels, in
// single precision (21.33... x 21.33... for the web grid on 256 x 256).
CellSize CellSizeOf(const GridLayout &grid, float scaleWidth, float scaleHeight);

// The corners (w * c, h * r) and (w * (c + 1), h * (r + 1)) of a cell, in single precision.
CellCorners CellRectangle(CellSize size, Cell cell);

// The cell that shows entry `entry`, counted from 1. Fails with Subscript for an entry that
// the grid does not show.
core::Result<Cell> CellOfEntry(const GridLayout &grid, int entry);

} // namespace palettes
