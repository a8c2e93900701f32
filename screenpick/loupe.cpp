/*
 * Shows the pick loupe as a window of its own and draws its face. showAround stores the face, gets
 * the window's corner in device pixels through LoupePosition and Gap, turns it into logical
 * coordinates and a logical size rounded up, then moves, shows and raises the window. paintEvent
 * scales the painter back to screen pixels and hands the stored face to PaintLoupe, which draws
 * the cells, frames the aperture's square and writes the lines from LoupeText below a swatch.
 */
#include "loupe.h"

#include "toolkit/qtcolor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace screenpick {

Loupe::Loupe()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput) // the pointer moves and clicks through it
{
    setObjectName(QStringLiteral("loupe"));
    // The widget ignores mouse events as well as the window taking no input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Scales with the monitor but never drops below 24: Gap(2.0) is 48, while Gap(0.75) stays 24.
int Loupe::Gap(qreal scale)
{
    // Clear of the pick pointer, whose hot spot is its centre.
    return int(std::lround(24 * std::max(scale, 1.0)));
}

void Loupe::showAround(const LoupeFace &face, const QRect &monitorArea, qreal scale)
{
    m_face = face;
    const LoupeLayout &layout = m_face.layout;
    const DeviceRect monitor{monitorArea.x(), monitorArea.y(), monitorArea.width(), monitorArea.height()};
    // LoupePosition gets the loupe's top-left corner in device pixels from the hot spot, the
    // layout's size, the monitor and the gap.
    const DevicePoint corner = LoupePosition(face.hotSpot, layout.width(), layout.height(), monitor, Gap(scale));
    // Rounded up so the window holds the whole layout: a layout 301 pixels wide at scale 1.5 needs
    // 201 logical pixels, not 200.67.
    const QSize logicalSize(int(std::ceil(layout.width() / scale)), int(std::ceil(layout.height() / scale)));
    // The corner goes through LogicalFromDevice with the monitor's origin and scale, each axis
    // rounded to the nearest pixel.
    const QPoint logicalCorner(int(std::lround(LogicalFromDevice(corner.x, monitor.x, scale))),
                               int(std::lround(LogicalFromDevice(corner.y, monitor.y, scale))));
    setFixedSize(logicalSize);
    move(logicalCorner);
    // Shown only the first time; later calls move, raise and repaint it as the face changes.
    if (!isVisible())
        show();
    raise();
    update();
}

void Loupe::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal scale = devicePixelRatioF();
    painter.scale(1 / scale, 1 / scale); // from here on, screen pixels
    // Covers the window's whole size in screen pixels, rounded up, so the strip the rounded-up
    // logical size adds past the layout is painted too: 201 logical pixels at 1.5 are 302 screen
    // pixels for a 301-pixel layout.
    painter.fillRect(QRect(0, 0, int(std::ceil(width() * scale)), int(std::ceil(height() * scale))), QColor(32, 32, 32));
    PaintLoupe(painter, m_face);
}

QStringList LoupeText(const LoupeFace &face)
{
    QStringList lines = face.colourLines;
    // Without replacement lines, the colour's line is its hex text, or a dash when there is no
    // colour.
    if (lines.isEmpty())
        lines.append(colour::IsColor(face.color) ? QString::fromStdString(colour::HexText(face.color)) : QStringLiteral("-"));
    QString position = QString::number(face.hotSpot.x) + QStringLiteral(", ") + QString::number(face.hotSpot.y);
    // An aperture of 3 gives a position line such as "120, 45  3×3".
    if (face.aperture > 1)
        position += QStringLiteral("  %1\u00d7%1").arg(face.aperture);
    lines.append(position);
    return lines;
}

void PaintLoupe(QPainter &painter, const LoupeFace &face)
{
    const LoupeLayout &layout = face.layout;
    const QColor background(32, 32, 32);
    painter.fillRect(QRect(0, 0, layout.width(), layout.height()), background);
    const int side = layout.cellSide;
    const int centre = layout.cells / 2;
    const DeviceRect gridArea = layout.grid();
    const QRect grid(gridArea.x, gridArea.y, gridArea.width, gridArea.height);
    // Each cell is clipped to the grid; a cell outside the copied image, or left transparent, is
    // hatched grey instead of filled.
    const auto drawCell = [&](int column, int row) {
        const DevicePoint origin = layout.cellOrigin(column, row);
        const QRect cell = QRect(origin.x, origin.y, side, side) & grid;
        const bool copied = face.cells.valid(column, row) && qAlpha(face.cells.pixel(column, row)) != 0;
        if (copied)
            painter.fillRect(cell, QColor(face.cells.pixel(column, row)));
        else
            painter.fillRect(cell, QBrush(Qt::gray, Qt::BDiagPattern));
    };
    for (int row = 0; row < layout.cells; ++row)
        for (int column = 0; column < layout.cells; ++column)
            drawCell(column, row);

    // The aperture's square is framed round it, over the edges of its neighbours, in a colour
    // that stands out against its mean; an outer ring of the other shade keeps the frame
    // visible against neighbours of its colour.
    const int half = std::min(face.aperture, layout.cells) / 2;
    // The aperture is capped at the grid: aperture 3 in a 15-cell grid gives half 1 and a 3-cell
    // square from centre - 1, while aperture 21 caps to 15, half 7, the whole grid.
    const DevicePoint first = layout.cellOrigin(centre - half, centre - half);
    const QRect square = QRect(first.x, first.y, (2 * half + 1) * side, (2 * half + 1) * side);
    const QColor frame = toolkit::ToQColor(ContrastingColor(colour::IsColor(face.color) ? face.color : colour::Black));
    const QColor outer = frame == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    const int b = layout.border;
    const int ring = std::max(1, b / 2);
    painter.save();
    // Clipped to the grid so a frame at the grid's edge does not spill into the text area below.
    painter.setClipRect(grid);
    painter.fillRect(square.adjusted(-b - ring, -b - ring, b + ring, b + ring), outer);
    painter.fillRect(square.adjusted(-b, -b, b, b), frame);
    painter.restore();
    // The square's cells are drawn again over the frame, so the frame keeps only the strip over
    // the neighbours' edges.
    for (int row = centre - half; row <= centre + half; ++row)
        for (int column = centre - half; column <= centre + half; ++column)
            drawCell(column, row);

    const QStringList lines = LoupeText(face);
    QFont font = painter.font();
    // Text height is shared between the lines, never divided by fewer than two: 60 pixels for two
    // lines gives 30-pixel lines and a 24-pixel font.
    const int line = layout.textHeight / std::max<int>(2, int(lines.size()));
    font.setPixelSize(std::max(8, line * 4 / 5));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int top = layout.gridSide() + 2 * b;
    // The swatch at the left of the colour's line, framed so that black and white show.
    const int swatchSide = std::max(4, line - 2 * b);
    const QRect swatch(2 * b, top + (line - swatchSide) / 2, swatchSide, swatchSide);
    painter.fillRect(swatch.adjusted(-1, -1, 1, 1), Qt::gray);
    if (colour::IsColor(face.color))
        painter.fillRect(swatch, toolkit::ToQColor(face.color));
    else
        painter.fillRect(swatch, QBrush(Qt::gray, Qt::BDiagPattern));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line too long for its room is drawn smaller; the first one keeps clear of the swatch.
        const int room = layout.gridSide() - (i == 0 ? 2 * (swatch.right() + 1) : 0);
        QFont fitted = font;
        const int width = QFontMetrics(font).horizontalAdvance(lines[i]);
        // Shrunk in proportion, never below 6 pixels: a 200-pixel line in 150 pixels of room at a
        // 24-pixel font becomes 18 pixels.
        if (width > room && room > 0)
            fitted.setPixelSize(std::max(6, font.pixelSize() * room / width));
        painter.setFont(fitted);
        painter.drawText(QRect(b, top + int(i) * line, layout.gridSide(), line), Qt::AlignCenter, lines[i]);
    }
}

} // namespace screenpick
