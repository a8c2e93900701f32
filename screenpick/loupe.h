#pragma once

#include "colour/longcolor.h"
#include "pickmaths.h"

#include <QImage>
#include <QWidget>

namespace screenpick {

// The magnifier beside the pointer while picking: the copy's device pixels around the hot
// spot, each drawn as a square of several screen pixels without smoothing, the centre pixel
// framed in a contrasting colour, and below them the centre's colour as #RRGGBB and its
// position in device pixels. It takes no clicks and no focus.
class Loupe : public QWidget {
    Q_OBJECT
public:
    Loupe();

    // Shows `cells` (layout.cells square, transparent where nothing was copied) for the device
    // pixel `hotSpot` on a monitor of the given area and scale, placed beside the hot spot.
    void showAround(const QImage &cells, DevicePoint hotSpot, const QRect &monitorArea, qreal scale);

    const LoupeLayout &layout() const { return m_layout; }
    // The room left between the hot spot and the loupe, in device pixels.
    static int Gap(qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_cells;
    DevicePoint m_hotSpot;
    LoupeLayout m_layout;
};

} // namespace screenpick
