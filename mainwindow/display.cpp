// The one display refresh through which every colour is shown, and the small swatches.

#include "frmcolorpicker.h"

#include "state/colourmodel.h"
#include "toolkit/colorfield.h"
#include "toolkit/colorlabel.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QScopedValueRollback>

using colour::LongColor;

// Shows a colour, reduced to the current depth, in every view. The colour model decides what
// becomes current (the shown colour, where a slider moves); the views follow it in showColour.
void frmColorPicker::ShowColors(LongColor iCol)
{
    m_colour->show(iCol);
}

// Sets every view once to the model's colours. The sliders and the list still signal the
// values set here (others may follow them), but their handlers ignore changes made while the
// views follow the model: those handlers are for the user's changes.
void frmColorPicker::showColour(LongColor shown)
{
    const QScopedValueRollback following(m_followingModel, true);
    const int red = colour::RedOf(shown);
    const int green = colour::GreenOf(shown);
    const int blue = colour::BlueOf(shown);

    lbColor->setBackColor(shown);
    txCol[0]->setText(QString::fromStdString(colour::DecimalText(shown)));
    lbRGB[0]->setBackColor(colour::Compose(red, 0, 0));
    lbRGB[1]->setBackColor(colour::Compose(0, green, 0));
    lbRGB[2]->setBackColor(colour::Compose(0, 0, blue));
    scColor[0]->setValue(red);
    scColor[1]->setValue(green);
    scColor[2]->setValue(blue);
    txCol[1]->setText(QString::fromStdString(colour::HexText(shown)));
    txCol[2]->setText(QString::fromStdString(colour::RgbText(shown)));

    // These follow the current colour, not the shown one; a current colour that is no colour
    // (a four-pair hex entry that moved no slider) leaves them as they were.
    const LongColor current = m_colour->current();
    if (colour::IsColor(current))
        pcSmall[0]->setBackColor(current);
    if (const auto inverted = colour::InvertColor(current))
        pcSmall[1]->setBackColor(*inverted);

    const int named = m_colour->namedEntry();
    cbWeb->setCurrentIndex(named);
    if (named > 0 && opPal[2]->isChecked())
        ShowWebPalette(current);
    else if (named == 0 && opPal[1]->isChecked())
        ShowCrossPlatformPalette(current);
}

void frmColorPicker::pcSmallMouseDown(int Index, int /*button*/, int shift)
{
    const LongColor swatchColor = pcSmall[Index]->backColor();
    if (shift == toolkit::ShiftBit) {
        ShowGradient(m_colour->current(), swatchColor);
        return;
    }
    m_colour->setCurrent(swatchColor);
    ShowColors(m_colour->current());
}
