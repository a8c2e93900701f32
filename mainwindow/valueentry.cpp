// Typing, copy-and-convert, the sliders and the depth options.

#include "frmcolorpicker.h"

#include "colour/depth.h"
#include "state/colourmodel.h"
#include "toolkit/colorfield.h"
#include "toolkit/colorlabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int DepthSteps[] = {colour::Depth24Bit, colour::Depth16Bit, colour::DepthWebSafe};

core::Result<colour::LongColor> Convert(int field, colour::TextView text)
{
    switch (field) {
    case 0:
        return colour::StrictInteger(text);
    case 1:
        return colour::HexToColor(text);
    default:
        return colour::RgbTextToColor(text);
    }
}

} // namespace

void frmColorPicker::SelectAll(int Index)
{
    txCol[Index]->selectAllText();
}

// Makes the colour of a field current and shows it. Spaces go first; a text that cannot be
// converted gives black. A negative number is no colour: it changes nothing, and every view
// shows the current colour again.
void frmColorPicker::SetColors(int iType)
{
    const colour::Text text = colour::Condense(txCol[iType]->text().toStdU32String());
    const core::Result<colour::LongColor> converted =
        iType == 0 ? colour::RoundToInt32(colour::LeadingNumber(text)) : Convert(iType, text);
    const colour::LongColor entered = converted.valueOr(colour::Black);
    if (entered >= 0)
        m_colour->setCurrent(entered);
    ShowColors(m_colour->current());
}

// Puts a field's text on the clipboard as it stands and shows the colour it denotes, if any.
void frmColorPicker::copyAndConvert(int Index)
{
    const QString text = txCol[Index]->text();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    if (const auto converted = Convert(Index, text.toStdU32String()))
        ShowColors(*converted);
}

// The user moved a slider.
void frmColorPicker::scColorChange()
{
    if (m_followingModel)
        return;
    m_colour->slidersMoved(colour::Compose(scColor[0]->value(), scColor[1]->value(), scColor[2]->value()));
}

// Changes the depth for the colours shown from now on; the colour shown keeps its reduction.
void frmColorPicker::opModifyClick(int Index)
{
    m_colour->setDepthStep(DepthSteps[Index]);
    if (isPanelOpen() && isGradientChosen())
        ShowGradientPalette(m_colour->current());
}
