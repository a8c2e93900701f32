#pragma once

#include "colour/longcolor.h"
#include "pickmaths.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace screenpick {

// Draws the loupe's face with its top-left corner at the painter's origin, in screen pixels:
// `cells` (layout.cells square, transparent where nothing was copied) around the device pixel
// `hotSpot`, the centre framed, and below them a swatch of the centre's colour with its
// #RRGGBB and the hot spot's position.
// `colourLines`, where given, take the place of #RRGGBB (see LoupeColourLines); the layout's
// text height must leave room for them and the position.
void PaintLoupe(QPainter &painter, const QImage &cells, DevicePoint hotSpot, const LoupeLayout &layout,
                const QStringList &colourLines = {});

// The magnifier beside the pointer while picking: the copy's device pixels around the hot
// spot, each drawn as a square of several screen pixels without smoothing, the centre pixel
// framed in a contrasting colour, and below them the centre's colour as a swatch and #RRGGBB and
// its position in device pixels. A window of its own, placed beside the pointer, for window
// systems that let a client place its windows; it takes no clicks and no focus.
class Loupe : public QWidget {
    Q_OBJECT
public:
    Loupe();

    // Shows `cells` (layout.cells square, transparent where nothing was copied) for the device
    // pixel `hotSpot` on a monitor of the given area and scale, placed beside the hot spot.
    void showAround(const QImage &cells, DevicePoint hotSpot, const QRect &monitorArea, qreal scale);

    // The lines that show the centre's colour from the next showAround on (see
    // LoupeColourLines); #RRGGBB where none are given.
    void setColourLines(const QStringList &lines) { m_colourLines = lines; }
    const QStringList &colourLines() const { return m_colourLines; }

    const LoupeLayout &layout() const { return m_layout; }
    // The room left between the hot spot and the loupe, in device pixels.
    static int Gap(qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_cells;
    DevicePoint m_hotSpot;
    LoupeLayout m_layout;
    QStringList m_colourLines;
};

} // namespace screenpick
