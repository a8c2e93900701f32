#include "placement.h"

#include <algorithm>
#include <array>

namespace details {

namespace {

constexpr int Gap = 8;

// `corner` moved the least that puts a window of `size` inside `available` (its top left
// corner inside, where the window is larger).
QPoint Within(QPoint corner, QSize size, const QRect &available)
{
    corner.setX(std::max(available.left(), std::min(corner.x(), available.right() + 1 - size.width())));
    corner.setY(std::max(available.top(), std::min(corner.y(), available.bottom() + 1 - size.height())));
    return corner;
}

qint64 Area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QPoint PlaceBeside(const QRect &main, QSize size, const QRect &available)
{
    const std::array<QPoint, 4> sides = {
        QPoint(main.right() + 1 + Gap, main.top()),           // right
        QPoint(main.left() - Gap - size.width(), main.top()), // left
        QPoint(main.left(), main.bottom() + 1 + Gap),         // below
        QPoint(main.left(), main.top() - Gap - size.height()), // above
    };
    // Each side slid along the main window's edge to stay on the screen, which keeps its room.
    QPoint best;
    qint64 leastCovered = -1;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        QPoint corner = sides[i];
        if (i < 2)
            corner.setY(Within(corner, size, available).y());
        else
            corner.setX(Within(corner, size, available).x());
        if (available.contains(QRect(corner, size)))
            return corner;
        const QPoint inside = Within(corner, size, available);
        const qint64 covered = Area(QRect(inside, size).intersected(main));
        if (leastCovered < 0 || covered < leastCovered) {
            leastCovered = covered;
            best = inside;
        }
    }
    return best;
}

} // namespace details
