/*
 * Maps swatch-grid entries to cells and cells to unrounded rectangles; DrawGrid uses CellSizeOf
 * once, then CellOfEntry and CellRectangle per entry.
 */
#include "grids.h"

namespace palettes {

CellSize CellSizeOf(const GridLayout &grid, float scaleWidth, float scaleHeight)
{
    // A grid without columns or rows gives zero-sized cells instead of dividing by zero.
    if (grid.columns <= 0 || grid.rows <= 0)
        return {0.0f, 0.0f};
    return {scaleWidth / static_cast<float>(grid.columns),
            scaleHeight / static_cast<float>(grid.rows)};
}

CellCorners CellRectangle(CellSize size, Cell cell)
{
    const auto column = static_cast<float>(cell.column);
    const auto row = static_cast<float>(cell.row);
    return {{size.width * column, size.height * row},
            {size.width * (column + 1.0f), size.height * (row + 1.0f)}};
}

core::Result<Cell> CellOfEntry(const GridLayout &grid, int entry)
{
    if (entry < 1 || entry > grid.cellsDrawn || entry > grid.columns * grid.rows)
        return core::Failure::Subscript;
    const int index = entry - 1;
    if (grid.order == VisitOrder::RowByRow)
        return Cell{index % grid.columns, index / grid.columns};
    // Column by column with 14 rows, entry 15 (index 14) lands in column 1, row 0.
    return Cell{index / grid.rows, index % grid.rows};
}

} // namespace palettes
