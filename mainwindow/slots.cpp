// The eleven memory slots, kept in the settings store between runs.

#include "frmcolorpicker.h"

#include "toolkit/colorlabel.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"
#include "toolkit/log.h"
#include "toolkit/settingsstore.h"

#include <QRadioButton>

using colour::LongColor;

namespace {

const QString Section = QStringLiteral("Slots");

QString SlotKey(int index)
{
    return QStringLiteral("Color") + QString::number(index);
}

// A stored slot is the decimal text of a colour; anything else (a damaged or edited store)
// reads as white.
LongColor StoredColor(const QString &text)
{
    if (text.isEmpty() || text.size() > 8)
        return colour::White;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return colour::White;
    const int value = text.toInt();
    return value <= colour::White ? value : colour::White;
}

} // namespace

QString frmColorPicker::SlotToolTip()
{
    return tr("Right-click to remember, left-click to retrieve");
}

void frmColorPicker::GetSlots()
{
    const toolkit::SettingsStore store;
    for (int i = 0; i < int(lbSlot.size()); ++i) {
        lbSlot[i]->setText(QStringLiteral(" "));
        lbSlot[i]->setToolTip(SlotToolTip());
        const QString stored = store.read(Section, SlotKey(i), QString::number(colour::White));
        lbSlot[i]->setBackColor(StoredColor(stored));
    }
}

// Writes all slots at once, so the store always holds the set the user sees.
void frmColorPicker::SaveSlots()
{
    toolkit::SettingsStore store;
    for (int i = 0; i < int(lbSlot.size()); ++i)
        store.write(Section, SlotKey(i), QString::number(lbSlot[i]->backColor()));
    if (const auto synced = store.sync(); !synced)
        qCWarning(lcPicker, "The memory slots could not be saved: %ls", qUtf16Printable(synced.error()));
}

// Any button but the left stores the shown colour; the left retrieves, or with Shift alone
// draws a gradient strip from the current colour to the slot's.
void frmColorPicker::lbSlotMouseDown(int Index, int button, int shift)
{
    const LongColor slotColor = lbSlot[Index]->backColor();
    if (button != toolkit::LeftButton) {
        lbSlot[Index]->setBackColor(lbColor->backColor());
        SaveSlots();
        return;
    }
    if (shift == toolkit::ShiftBit) {
        ShowGradient(CurrentColor, slotColor);
    } else {
        CurrentColor = slotColor;
        ShowColors(CurrentColor);
    }
    if (isGradientChosen())
        ShowGradientPalette(CurrentColor);
}
