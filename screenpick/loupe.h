#pragma once

#include "colour/longcolor.h"
#include "pickmaths.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace screenpick {

// What the loupe shows: `cells` (layout.cells square, transparent where nothing was copied)
// round the device pixel `hotSpot`, the aperture's square of `aperture` device pixels in the
// middle, and `color`, the mean colour of that square.
struct LoupeFace {
    QImage cells;
    DevicePoint hotSpot;
    LoupeLayout layout;
    int aperture = 1;
    colour::LongColor color = colour::NoColor;
    // Lines that take the place of #RRGGBB (see LoupeColourLines); the layout's text height
    // must leave room for them and the position.
    QStringList colourLines;
};

// The loupe's lines of text below its cells, the colour's line first (it gets the swatch).
QStringList LoupeText(const LoupeFace &face);

// Draws the loupe's face with its top-left corner at the painter's origin, in screen pixels:
// the cells clipped to the grid, the aperture's square framed, and below them a swatch of the
// colour beside the lines of LoupeText.
void PaintLoupe(QPainter &painter, const LoupeFace &face);

// The magnifier beside the pointer while picking: the copy's device pixels around the hot
// spot, each drawn as a square of several screen pixels without smoothing, the centre pixel
// framed in a contrasting colour, and below them the centre's colour as a swatch and #RRGGBB and
// its position in device pixels. A window of its own, placed beside the pointer, for window
// systems that let a client place its windows; it takes no clicks and no focus.
class Loupe : public QWidget {
    Q_OBJECT
public:
    Loupe();

    // Shows the face for a hot spot on a monitor of the given area and scale, placed beside
    // the hot spot.
    void showAround(const LoupeFace &face, const QRect &monitorArea, qreal scale);

    const LoupeLayout &layout() const { return m_face.layout; }
    const LoupeFace &face() const { return m_face; }
    // The room left between the hot spot and the loupe, in device pixels.
    static int Gap(qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LoupeFace m_face;
};

} // namespace screenpick
