// Typing, copy-and-convert, the sliders and the depth options.

#include "frmcolorpicker.h"

#include "colour/depth.h"
#include "toolkit/colorlabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// What typing may put into each field: decimal, #RRGGBB, R,G,B.
const QString AllowedCharacters[] = {
    QStringLiteral("0123456789"),
    QStringLiteral("#0123456789abcdefABCDEF"),
    QStringLiteral("0123456789,"),
};

constexpr int DepthSteps[] = {colour::Depth24Bit, colour::Depth16Bit, colour::DepthWebSafe};

colour::Result<colour::LongColor> Convert(int field, const std::string &text)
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

// Filters what is typed into a field; Enter takes the field's colour. Returns true when the
// key is dropped. Control keys and Ctrl shortcuts pass unfiltered, so pasting works; a key
// with Alt, AltGr or Meta still types its character, so it is filtered like any other.
bool frmColorPicker::txColKeyPress(int Index, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SetColors(Index);
        SelectAll(Index);
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier))
        return false;
    const QString typed = event->text();
    if (typed.isEmpty() || typed.front() < QChar(32))
        return false;
    for (const QChar c : typed)
        if (!AllowedCharacters[Index].contains(c))
            return true;
    return false;
}

void frmColorPicker::SelectAll(int Index)
{
    txCol[Index]->setSelection(0, int(txCol[Index]->text().size()));
}

// Makes the colour of a field current and shows it. Spaces go first; a text that cannot be
// converted gives black.
void frmColorPicker::SetColors(int iType)
{
    const std::string text = colour::Condense(txCol[iType]->text().toStdString());
    CurrentColor = 0;
    colour::Result<colour::LongColor> converted =
        iType == 0 ? colour::RoundToInt32(colour::LeadingNumber(text)) : Convert(iType, text);
    if (converted)
        CurrentColor = *converted;
    ShowColors(CurrentColor);
}

// Puts a field's text on the clipboard as it stands and shows the colour it denotes, if any.
void frmColorPicker::copyAndConvert(int Index)
{
    const QString text = txCol[Index]->text();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    if (const auto converted = Convert(Index, text.toStdString()))
        ShowColors(*converted);
}

void frmColorPicker::scColorChange()
{
    CurrentColor = colour::Compose(scColor[0]->value(), scColor[1]->value(), scColor[2]->value());
    ShowColors(CurrentColor);
}

// Changes the depth for the colours shown from now on; the colour shown keeps its reduction.
void frmColorPicker::opModifyClick(int Index)
{
    ColorStep = DepthSteps[Index];
    if (isPanelOpen() && isGradientChosen())
        ShowGradientPalette(CurrentColor);
}
