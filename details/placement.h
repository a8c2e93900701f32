#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace details {

// Where a window of `size` goes beside the main window `main` within `available` (the
// screen's free area): right of it, else left, below or above it, whichever first has room
// for the whole window; where none has, the place within `available` that covers the least of
// the main window.
QPoint PlaceBeside(const QRect &main, QSize size, const QRect &available);

} // namespace details
