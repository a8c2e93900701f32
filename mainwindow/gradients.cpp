// The gradient square, the gradient strip in the big swatch, and the hue bar.

#include "frmcolorpicker.h"

#include "palettes/drawing.h"
#include "palettes/gradientstrip.h"
#include "palettes/squareimage.h"
#include "state/colourmodel.h"
#include "toolkit/busycursor.h"
#include "toolkit/colorlabel.h"
#include "toolkit/failurenotice.h"
#include "toolkit/log.h"
#include "toolkit/picturebox.h"
#include "toolkit/qtcolor.h"

#include <QApplication>
#include <QRadioButton>

using colour::LongColor;

namespace {

// Colours beyond white carry a fourth byte that the display drops too.
LongColor WithoutByte3(LongColor color)
{
    return color & colour::White;
}

} // namespace

// Builds the square for a base colour and makes it the palette area's picture. If that fails
// the area keeps what it showed, the window says why, and the palette options go back to the
// one the area shows.
void frmColorPicker::ShowGradientPalette(LongColor lMaxColor)
{
    if (lMaxColor < 0)
        return;
    const toolkit::BusyCursor busy;
    const auto square = palettes::GradientSquareImage(lMaxColor, m_colour->depthStep());
    if (!square) {
        m_failures->report(tr("The gradient square could not be built."), square.error());
        opPal[m_paletteShown]->setChecked(true);
        return;
    }
    pcMain->setPicture(*square);
    m_paletteShown = GradientPalette;
}

// Draws a strip from one colour to another across the big swatch, over the right-hand colour
// shown in every view.
void frmColorPicker::ShowGradient(LongColor lMinCol, LongColor lMaxCol)
{
    if (lMinCol < 0 || lMaxCol < 0)
        return;
    const toolkit::BusyCursor busy;
    const auto columns = palettes::GradientStripColors(WithoutByte3(lMinCol), WithoutByte3(lMaxCol), m_colour->depthStep());
    lbColor->clear();
    ShowColors(lMaxCol);
    if (!columns) {
        qCWarning(lcPicker, "No gradient strip from %d to %d", lMinCol, lMaxCol);
        return;
    }
    palettes::DrawGradientStrip(*lbColor, *columns, toolkit::FromQColor(lbColor->palette().color(QPalette::ButtonText)));
}

// Takes the colour under the pointer in the big swatch, strip and ruler included. A press on
// the border, outside the inner area, picks nothing.
void frmColorPicker::lbColorMouseDown(QPointF position)
{
    const LongColor picked = lbColor->point(position);
    if (picked < 0)
        return;
    m_colour->setCurrent(picked);
    ShowColors(m_colour->current());
    if (isPanelOpen() && isGradientChosen())
        ShowGradientPalette(m_colour->current());
}

// Releasing a button over the hue bar takes the hue of that row; any modifier key draws a
// gradient strip to it instead.
void frmColorPicker::pcVerticalMouseUp(int shift, QPointF position)
{
    const LongColor picked = pcVertical->point(position);
    if (shift != 0)
        ShowGradient(m_colour->current(), picked);
    else
        ShowColors(picked);
    if (isGradientChosen())
        ShowGradientPalette(picked);
    QCoreApplication::processEvents();
}
