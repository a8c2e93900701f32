// The eleven memory slots: swatches that show the slot store, which keeps them in the settings
// store between runs and shares them with every running instance.

#include "frmcolorpicker.h"

#include "state/colourmodel.h"
#include "state/slotstore.h"
#include "toolkit/colorlabel.h"
#include "toolkit/failurenotice.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"

#include <QDir>
#include <QRadioButton>

using colour::LongColor;

QString frmColorPicker::slotToolTip()
{
    return tr("Right-click to remember, left-click to retrieve");
}

void frmColorPicker::createSlotStore()
{
    m_slots = new state::SlotStore(this);
    connect(m_slots, &state::SlotStore::slotsChanged, this, &frmColorPicker::showSlots);
    connect(m_slots, &state::SlotStore::failed, this,
            [this](const QString &what, const QString &why) { m_failures->report(what, why); });
}

// Shows the stored slots; a slot whose value cannot be read shows white. From here on the
// swatches follow the store, stores of other instances included.
void frmColorPicker::GetSlots()
{
    for (toolkit::ColorLabel *slot : lbSlot) {
        slot->setText(QStringLiteral(" "));
        slot->setToolTip(slotToolTip());
    }
    m_slots->load();
    showSlots();
}

// Says which slots show white because their stored values cannot be read; over the shown
// window, so that the notice is not hidden behind it.
void frmColorPicker::tellUnreadableSlots()
{
    if (const auto unreadable = m_slots->unreadable(); unreadable.any())
        m_failures->report(state::SlotStore::describe(unreadable),
                           tr("The settings file \"%1\" is left as it is. Before a slot is stored over it, a copy of it is kept beside it.")
                               .arg(QDir::toNativeSeparators(m_slots->fileName())));
}

void frmColorPicker::showSlots()
{
    for (int i = 0; i < int(lbSlot.size()); ++i)
        lbSlot[i]->setBackColor(m_slots->color(i));
}

// Writes the slot just stored; slots that other instances stored stay as they are.
void frmColorPicker::SaveSlots(int Index)
{
    m_slots->store(Index, lbSlot[Index]->backColor());
}

// Any button but the left stores the shown colour; the left retrieves, or with Shift alone
// draws a gradient strip from the current colour to the slot's.
void frmColorPicker::lbSlotMouseDown(int Index, int button, int shift)
{
    const LongColor slotColor = lbSlot[Index]->backColor();
    if (button != toolkit::LeftButton) {
        lbSlot[Index]->setBackColor(lbColor->backColor());
        SaveSlots(Index);
        return;
    }
    if (shift == toolkit::ShiftBit) {
        ShowGradient(m_colour->current(), slotColor);
    } else {
        m_colour->setCurrent(slotColor);
        ShowColors(m_colour->current());
    }
    if (isGradientChosen())
        ShowGradientPalette(m_colour->current());
}
