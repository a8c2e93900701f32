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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Loupe::Gap(qreal scale)
{
    // Clear of the pick pointer, whose hot spot is its centre.
    return int(std::lround(24 * std::max(scale, 1.0)));
}

void Loupe::showAround(const QImage &cells, DevicePoint hotSpot, const QRect &monitorArea, qreal scale)
{
    m_cells = cells;
    m_hotSpot = hotSpot;
    m_layout = LoupeLayoutFor(scale);
    // A line more for each colour line past the first.
    m_layout.textHeight += std::max<int>(0, int(m_colourLines.size()) - 1) * m_layout.textHeight / 2;
    const DeviceRect monitor{monitorArea.x(), monitorArea.y(), monitorArea.width(), monitorArea.height()};
    const DevicePoint corner = LoupePosition(hotSpot, m_layout.width(), m_layout.height(), monitor, Gap(scale));
    const QSize logicalSize(int(std::ceil(m_layout.width() / scale)), int(std::ceil(m_layout.height() / scale)));
    const QPoint logicalCorner(int(std::lround(LogicalFromDevice(corner.x, monitor.x, scale))),
                               int(std::lround(LogicalFromDevice(corner.y, monitor.y, scale))));
    setFixedSize(logicalSize);
    move(logicalCorner);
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
    painter.fillRect(QRect(0, 0, int(std::ceil(width() * scale)), int(std::ceil(height() * scale))), QColor(32, 32, 32));
    PaintLoupe(painter, m_cells, m_hotSpot, m_layout, m_colourLines);
}

void PaintLoupe(QPainter &painter, const QImage &cells, DevicePoint hotSpot, const LoupeLayout &layout,
                const QStringList &colourLines)
{
    const QColor background(32, 32, 32);
    painter.fillRect(QRect(0, 0, layout.width(), layout.height()), background);
    const int side = layout.cellSide;
    const int centre = layout.cells / 2;
    colour::LongColor centreColor = colour::NoColor;
    for (int row = 0; row < layout.cells; ++row) {
        for (int column = 0; column < layout.cells; ++column) {
            const DevicePoint origin = layout.cellOrigin(column, row);
            const QRect cell(origin.x, origin.y, side, side);
            const bool copied = cells.valid(column, row) && qAlpha(cells.pixel(column, row)) != 0;
            if (copied)
                painter.fillRect(cell, QColor(cells.pixel(column, row)));
            else
                painter.fillRect(cell, QBrush(Qt::gray, Qt::BDiagPattern));
            if (copied && row == centre && column == centre)
                centreColor = toolkit::FromQColor(QColor(cells.pixel(column, row)));
        }
    }
    // The centre pixel's frame lies round it, over the edges of its neighbours.
    const DevicePoint middle = layout.cellOrigin(centre, centre);
    const QRect centreCell(middle.x, middle.y, side, side);
    const QColor frame = toolkit::ToQColor(ContrastingColor(colour::IsColor(centreColor) ? centreColor : colour::Black));
    const int b = layout.border;
    // An outer ring of the other shade keeps the frame visible against neighbours of its colour.
    const int ring = std::max(1, b / 2);
    const QColor outer = frame == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    painter.fillRect(centreCell.adjusted(-b - ring, -b - ring, b + ring, b + ring), outer);
    painter.fillRect(centreCell.adjusted(-b, -b, b, b), frame);
    painter.fillRect(centreCell, colour::IsColor(centreColor) ? toolkit::ToQColor(centreColor) : background);

    QStringList lines = colourLines;
    if (lines.isEmpty())
        lines.append(colour::IsColor(centreColor) ? QString::fromStdString(colour::HexText(centreColor)) : QStringLiteral("-"));
    const QString position = QString::number(hotSpot.x) + QStringLiteral(", ") + QString::number(hotSpot.y);
    QFont font = painter.font();
    const int line = layout.textHeight / int(lines.size() + 1);
    font.setPixelSize(std::max(8, line * 4 / 5));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int top = layout.gridSide() + 2 * b;
    // The swatch at the left of the colour's line, framed so that black and white show.
    const int swatchSide = std::max(4, line - 2 * b);
    const QRect swatch(2 * b, top + (line - swatchSide) / 2, swatchSide, swatchSide);
    painter.fillRect(swatch.adjusted(-1, -1, 1, 1), Qt::gray);
    if (colour::IsColor(centreColor))
        painter.fillRect(swatch, toolkit::ToQColor(centreColor));
    else
        painter.fillRect(swatch, QBrush(Qt::gray, Qt::BDiagPattern));
    lines.append(position);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line too long for its room is drawn smaller; the first one keeps clear of the swatch.
        const int room = layout.gridSide() - (i == 0 ? 2 * (swatch.right() + 1) : 0);
        QFont fitted = font;
        const int width = QFontMetrics(font).horizontalAdvance(lines[i]);
        if (width > room && room > 0)
            fitted.setPixelSize(std::max(6, font.pixelSize() * room / width));
        painter.setFont(fitted);
        painter.drawText(QRect(b, top + int(i) * line, layout.gridSide(), line), Qt::AlignCenter, lines[i]);
    }
}

} // namespace screenpick
