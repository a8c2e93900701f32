// The eleven memory slots, kept in the settings store between runs and shared by every
// running instance: a store writes its own slot only, and every instance follows the file.

#include "frmcolorpicker.h"

#include "toolkit/colorlabel.h"
#include "toolkit/failurenotice.h"
#include "toolkit/mousecodes.h"
#include "toolkit/picturebox.h"
#include "toolkit/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRadioButton>
#include <QTimer>

#include <optional>

using colour::LongColor;

namespace {

const QString Section = QStringLiteral("Slots");

// How long the file must stay quiet after a change before the slots are read again.
constexpr int ReloadDelayMs = 100;

QString SlotKey(int index)
{
    return QStringLiteral("Color") + QString::number(index);
}

// A stored slot is the decimal text of a colour; anything else (a damaged or edited store)
// is unreadable.
std::optional<LongColor> StoredColor(const QString &text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int value = text.toInt();
    if (value > colour::White)
        return std::nullopt;
    return value;
}

// A free name beside the file for a copy of it.
QString CopyNameBeside(const QString &fileName)
{
    QString name = fileName + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = fileName + QStringLiteral(".bak") + QString::number(n);
    return name;
}

QString SlotNumbers(const QList<int> &indexes)
{
    QStringList numbers;
    for (const int slot : indexes)
        numbers.append(QString::number(slot + 1));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

QString frmColorPicker::SlotToolTip()
{
    return tr("Right-click to remember, left-click to retrieve");
}

// Shows the stored slots; a slot whose value cannot be read shows white. Slots this window
// could not save yet keep showing what the user stored.
void frmColorPicker::GetSlots()
{
    const toolkit::SettingsStore store;
    m_unreadableSlots.clear();
    for (int i = 0; i < int(lbSlot.size()); ++i) {
        lbSlot[i]->setText(QStringLiteral(" "));
        lbSlot[i]->setToolTip(SlotToolTip());
        if (m_unsavedSlots.contains(i))
            continue;
        const QString stored = store.read(Section, SlotKey(i), QString::number(colour::White));
        const std::optional<LongColor> color = StoredColor(stored);
        if (!color)
            m_unreadableSlots.append(i);
        lbSlot[i]->setBackColor(color.value_or(colour::White));
    }
}

// Writes the slot just stored, any slot this window could not save before, and every slot
// the file lacks; slots that other instances stored stay as they are.
void frmColorPicker::SaveSlots(int Index)
{
    m_unsavedSlots.insert(Index);
    toolkit::SettingsStore store;
    keepCopyOfUnreadableSlots(store.fileName());
    for (int i = 0; i < int(lbSlot.size()); ++i)
        if (m_unsavedSlots.contains(i) || !store.contains(Section, SlotKey(i)))
            store.write(Section, SlotKey(i), QString::number(lbSlot[i]->backColor()));
    const auto synced = store.sync();
    if (!synced) {
        m_failures->report(tr("The memory slots could not be saved; they will be lost when the program ends."),
                           synced.error());
        return;
    }
    m_unsavedSlots.clear();
    watchSlots();
}

// Before the first write over a file with unreadable slot values, a copy of it is kept beside
// it, and the user is told once which slots were reset to white.
void frmColorPicker::keepCopyOfUnreadableSlots(const QString &fileName)
{
    if (m_unreadableSlots.isEmpty() || m_damagedCopyKept || !QFileInfo(fileName).isFile())
        return;
    m_damagedCopyKept = true;
    const QString copy = CopyNameBeside(fileName);
    if (!QFile::copy(fileName, copy)) {
        m_failures->report(tr("Slots %1 held values that could not be read and show white.").arg(SlotNumbers(m_unreadableSlots)),
                           tr("No copy of \"%1\" could be kept.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    m_failures->report(tr("Slots %1 held values that could not be read and show white.").arg(SlotNumbers(m_unreadableSlots)),
                       tr("The settings file as it was is kept at \"%1\".").arg(QDir::toNativeSeparators(copy)));
}

// Follows the settings file, so that slots stored by other instances show here too.
void frmColorPicker::watchSlots()
{
    if (!m_slotWatcher) {
        m_slotWatcher = new QFileSystemWatcher(this);
        auto *reload = new QTimer(this);
        reload->setSingleShot(true);
        reload->setInterval(ReloadDelayMs);
        connect(reload, &QTimer::timeout, this, [this] {
            GetSlots();
            watchSlots(); // a file replaced by a rename is a new file to watch
        });
        connect(m_slotWatcher, &QFileSystemWatcher::fileChanged, reload, qOverload<>(&QTimer::start));
        connect(m_slotWatcher, &QFileSystemWatcher::directoryChanged, reload, qOverload<>(&QTimer::start));
    }
    const QString fileName = toolkit::SettingsStore().fileName();
    const QString folder = QFileInfo(fileName).absolutePath();
    QStringList paths;
    if (QFileInfo(folder).isDir())
        paths.append(folder);
    if (QFileInfo(fileName).isFile())
        paths.append(fileName);
    const QStringList watched = m_slotWatcher->files() + m_slotWatcher->directories();
    for (const QString &path : paths)
        if (!watched.contains(path))
            m_slotWatcher->addPath(path);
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
        ShowGradient(CurrentColor, slotColor);
    } else {
        CurrentColor = slotColor;
        ShowColors(CurrentColor);
    }
    if (isGradientChosen())
        ShowGradientPalette(CurrentColor);
}
