// The palette panel: opening and closing it, the palette choice, the two swatch grids, picking
// in the palette area, and the named-colour list.

#include "frmcolorpicker.h"

#include "colour/tables.h"
#include "state/colourmodel.h"
#include "palettes/drawing.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

using colour::LongColor;

void frmColorPicker::btPaletteClick()
{
    if (Width() == PanelOpenWidth) {
        setWidth(PanelClosedWidth);
        btPalette->setText(tr("&Palette >>>"));
        return;
    }
    setWidth(PanelOpenWidth);
    btPalette->setText(tr("&Palette <<<"));
    if (isGradientChosen())
        ShowGradientPalette(m_colour->current());
}

// A grid drawn on this path has no cell outlined in white.
void frmColorPicker::opPalClick(int Index)
{
    switch (Index) {
    case 0:
        ShowGradientPalette(m_colour->current());
        break;
    case 1:
        ShowCrossPlatformPalette(colour::NoColor);
        break;
    case 2:
        ShowWebPalette(colour::NoColor);
        break;
    default:
        break;
    }
}

void frmColorPicker::ShowWebPalette(LongColor lMarkColor)
{
    std::vector<LongColor> entries;
    for (int i = 1; i < cbWeb->count(); ++i)
        entries.push_back(cbWeb->itemData(i).toInt());
    palettes::DrawGrid(*pcMain, palettes::WebGrid, entries, lMarkColor);
    m_paletteShown = WebPalette;
}

void frmColorPicker::ShowCrossPlatformPalette(LongColor lMarkColor)
{
    const std::vector<LongColor> entries(colour::CrossPlatformPalette.begin(), colour::CrossPlatformPalette.end());
    palettes::DrawGrid(*pcMain, palettes::CrossPlatformGrid, entries, lMarkColor);
    m_paletteShown = CrossPlatformPalette;
}

// Whatever the area shows can be picked: a press shows the colour under the pointer (Shift
// alone draws a gradient strip to it instead), and moving with the button held follows it.
void frmColorPicker::pcMainMouseDown(int /*button*/, int shift, QPointF position)
{
    PaletteMouseDown = true;
    const LongColor picked = pcMain->point(position);
    if (shift == toolkit::ShiftBit)
        ShowGradient(m_colour->current(), picked);
    else
        ShowColors(picked);
}

void frmColorPicker::pcMainMouseMove(QPointF position)
{
    if (PaletteMouseDown)
        ShowColors(pcMain->point(position));
}

void frmColorPicker::pcMainMouseUp()
{
    PaletteMouseDown = false;
}

// The user chose an entry.
void frmColorPicker::cbWebClick()
{
    if (m_followingModel)
        return;
    m_colour->namedEntryChosen(cbWeb->currentIndex());
}
