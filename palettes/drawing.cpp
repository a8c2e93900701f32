/*
 * Paints the two kinds of palette picture onto a picture box. DrawGrid takes the cell size and
 * each entry's cell from the grid functions, then fills and outlines that cell. DrawGradientStrip
 * draws precomputed column colours, then the ruler that RulerGeometry lays out, using invert mode
 * for the ruler lines and copy-pen for the columns and at the end.
 */
#include "drawing.h"

#include "toolkit/picturebox.h"

#include <QFont>

namespace palettes {

using toolkit::PictureBox;

void DrawGrid(PictureBox &box, const GridLayout &grid, const std::vector<colour::LongColor> &entries,
              colour::LongColor markColor)
{
    box.clear();
    const CellSize size = CellSizeOf(grid, float(box.scaleWidth()), float(box.scaleHeight()));
    // Cells past cellsDrawn, or past the end of a shorter vector, are not drawn; the web grid with
    // 140 entries draws 140 of its 144 cells.
    const int count = std::min(grid.cellsDrawn, int(entries.size()));
    for (int n = 1; n <= count; ++n) {
        const auto cell = CellOfEntry(grid, n);
        // CellOfEntry fails for an entry the grid cannot show, such as one past columns * rows, so
        // such an entry is skipped instead of drawn outside the grid.
        if (!cell)
            continue;
        const CellCorners corners = CellRectangle(size, *cell);
        const QPointF topLeft(corners.topLeft.x, corners.topLeft.y);
        const QPointF bottomRight(corners.bottomRight.x, corners.bottomRight.y);
        const colour::LongColor color = entries[std::size_t(n - 1)];
        box.fillRect(topLeft, bottomRight, color);
        box.drawRectOutline(topLeft, bottomRight, color == markColor ? colour::White : colour::Black);
    }
}

void DrawGradientStrip(PictureBox &box, const StripColors &columns, colour::LongColor textColor)
{
    const float height = float(box.scaleHeight());
    const float width = float(box.scaleWidth());
    // Copy-pen first, so the columns replace what is under them whatever mode the box was left in.
    box.setDrawMode(PictureBox::DrawMode::CopyPen);
    for (int i = 0; i < GradientStripColumnCount; ++i)
        box.drawLine(QPointF(i, 0), QPointF(i, height), columns[std::size_t(i)]);

    const auto ruler = RulerGeometry(width, height);
    // A size that fails to round to 32 bits leaves the columns drawn but no ruler.
    if (!ruler)
        return;
    // Inverted lines stay visible over every column colour.
    box.setDrawMode(PictureBox::DrawMode::Invert);
    box.drawLine(QPointF(0, ruler->baseline), QPointF(width, ruler->baseline), colour::Black);
    QFont digits(QStringLiteral("Arial"));
    digits.setPointSize(7);
    for (const RulerTick &tick : ruler->ticks) {
        box.drawLine(QPointF(tick.tickX, ruler->tickTop), QPointF(tick.tickX, ruler->baseline), colour::Black);
        // A number prints with a leading blank where a minus sign would go.
        if (tick.label > 0)
            box.drawText(QPointF(tick.labelLeft, ruler->labelTop), QStringLiteral(" %1").arg(tick.label), digits,
                         textColor);
    }
    box.setDrawMode(PictureBox::DrawMode::CopyPen);
}

} // namespace palettes
