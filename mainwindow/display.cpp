// The one display refresh through which every colour is shown, and the small swatches.

#include "frmcolorpicker.h"

#include "colour/depth.h"
#include "toolkit/colorlabel.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"

#include <QComboBox>
#include "toolkit/colorfield.h"
#include <QRadioButton>
#include <QScrollBar>

using colour::LongColor;

// Shows a colour, reduced to the current depth, in every view. Setting the sliders runs their
// change handler nested whenever a value changes, which makes the shown colour current; when
// no slider moves, CurrentColor stays as the caller left it. Selecting the colour's entry in
// the named-colour list runs the list's handler nested the same way.
void frmColorPicker::ShowColors(LongColor iCol)
{
    if (iCol < 0)
        return;
    iCol = colour::ReduceColor(iCol, ColorStep);
    const int red = colour::RedOf(iCol);
    const int green = colour::GreenOf(iCol);
    const int blue = colour::BlueOf(iCol);

    lbColor->setBackColor(iCol);
    txCol[0]->setText(QString::fromStdString(colour::DecimalText(iCol)));
    lbRGB[0]->setBackColor(colour::Compose(red, 0, 0));
    lbRGB[1]->setBackColor(colour::Compose(0, green, 0));
    lbRGB[2]->setBackColor(colour::Compose(0, 0, blue));
    scColor[0]->setValue(red);
    scColor[1]->setValue(green);
    scColor[2]->setValue(blue);
    txCol[1]->setText(QString::fromStdString(colour::HexText(iCol)));
    txCol[2]->setText(QString::fromStdString(colour::RgbText(iCol)));

    // These follow CurrentColor, not the shown colour; a CurrentColor that is no colour (a
    // four-pair hex entry that moved no slider) leaves them as they were.
    if (colour::IsColor(CurrentColor))
        pcSmall[0]->setBackColor(CurrentColor);
    if (const auto inverted = colour::InvertColor(CurrentColor))
        pcSmall[1]->setBackColor(*inverted);

    for (int i = 1; i < cbWeb->count(); ++i) {
        if (cbWeb->itemData(i).toInt() == CurrentColor) {
            cbWeb->setCurrentIndex(i);
            if (opPal[2]->isChecked())
                ShowWebPalette(CurrentColor);
            return;
        }
    }
    if (opPal[1]->isChecked())
        ShowCrossPlatformPalette(CurrentColor);
    cbWeb->setCurrentIndex(0);
}

void frmColorPicker::pcSmallMouseDown(int Index, int /*button*/, int shift)
{
    const LongColor swatchColor = pcSmall[Index]->backColor();
    if (shift == toolkit::ShiftBit) {
        ShowGradient(CurrentColor, swatchColor);
        return;
    }
    CurrentColor = swatchColor;
    ShowColors(CurrentColor);
}
