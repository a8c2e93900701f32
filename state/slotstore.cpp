#include "slotstore.h"

#include "toolkit/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QTimer>

#include <QSet>

#include <optional>

using colour::LongColor;

namespace state {

namespace {

// How long the file must stay quiet after a change before the slots are read again.
constexpr int ReloadDelayMs = 100;
// How long a store waits for another instance's store to finish.
constexpr int LockWaitMs = 10000;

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

QString WhiteText()
{
    return QString::number(colour::White);
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString SlotNumbers(const QList<int> &indexes)
{
    QStringList numbers;
    for (const int index : indexes)
        numbers.append(QString::number(index + 1));
    return numbers.join(QStringLiteral(", "));
}

QString SlotSection()
{
    return QStringLiteral("Slots");
}

QString SlotKey(int index)
{
    return QStringLiteral("Color") + QString::number(index);
}

// What is damaged in a settings file: the whole file when it cannot be parsed, else the slot
// values that are no colour.
struct SlotStore::Damage {
    bool unparseable = false;
    QList<int> unreadable;
    QByteArray bytes; // of a file that cannot be parsed
    QSet<QString> badValues; // "key=value" of each unreadable slot

    Damage() = default;
    Damage(const toolkit::SettingsStore &settings, const QString &fileName)
    {
        unparseable = settings.unparseable();
        for (int i = 0; i < SlotCount; ++i) {
            if (!settings.contains(SlotSection(), SlotKey(i)))
                continue;
            const QString text = settings.read(SlotSection(), SlotKey(i), WhiteText());
            if (!StoredColor(text)) {
                unreadable.append(i);
                badValues.insert(SlotKey(i) + QLatin1Char('=') + text);
            }
        }
        QFile file(fileName);
        if (unparseable && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }

    bool any() const { return unparseable || !badValues.isEmpty(); }
    // Whether `other` (a copy kept earlier) holds all of this damage: the same unparseable
    // file, or every unreadable value. Storing over an unreadable slot leaves less damage,
    // which needs no new copy.
    bool keptIn(const Damage &other) const
    {
        if (unparseable)
            return other.unparseable && other.bytes == bytes;
        return other.any() && other.badValues.contains(badValues);
    }
};

SlotStore::SlotStore(QObject *parent)
    : QObject(parent)
{
    m_colors.fill(colour::White);
}

SlotStore::~SlotStore() = default;

QString SlotStore::fileName() const
{
    return toolkit::SettingsStore().fileName();
}

void SlotStore::load()
{
    reload();
    follow();
}

void SlotStore::reload()
{
    const toolkit::SettingsStore settings;
    bool changed = false;
    for (int i = 0; i < SlotCount; ++i) {
        if (m_unsaved.contains(i))
            continue;
        const LongColor color = StoredColor(settings.read(SlotSection(), SlotKey(i), WhiteText())).value_or(colour::White);
        changed = changed || color != m_colors[i];
        m_colors[i] = color;
    }
    if (changed)
        emit slotsChanged();
}

SlotStore::Unreadable SlotStore::unreadable() const
{
    const Damage damage(toolkit::SettingsStore(), fileName());
    return {damage.unparseable, damage.unreadable};
}

QString SlotStore::describe(const Unreadable &unreadable)
{
    if (unreadable.file)
        return tr("The settings file could not be read; the memory slots show white where it is damaged.");
    if (unreadable.slotIndexes.size() == 1)
        return tr("Slot %1 held a value that could not be read and shows white.").arg(unreadable.slotIndexes.constFirst() + 1);
    if (!unreadable.slotIndexes.isEmpty())
        return tr("Slots %1 held values that could not be read and show white.").arg(SlotNumbers(unreadable.slotIndexes));
    return {};
}

bool SlotStore::store(int index, LongColor color)
{
    m_colors[index] = color;
    m_unsaved.insert(index);
    emit slotsChanged();
    return writeUnsaved();
}

bool SlotStore::storeFirstSlots(std::span<const LongColor> colors)
{
    for (std::size_t i = 0; i < colors.size() && i < m_colors.size(); ++i) {
        m_colors[i] = colors[i];
        m_unsaved.insert(int(i));
    }
    emit slotsChanged();
    return writeUnsaved();
}

bool SlotStore::writeUnsaved()
{
    const QString name = fileName();
    const QString notSaved = tr("The memory slots could not be saved. They stay in this window until it closes; store any slot again to save them all.");
    const QString folder = QFileInfo(name).absolutePath();
    if (!QDir().mkpath(folder)) {
        emit failed(notSaved, tr("The settings folder \"%1\" could not be made. Check that you may write to its parent folder.").arg(Native(folder)));
        return false;
    }
    // Other instances store under the same lock: what is read here stays true until the write.
    QLockFile lock(name + QStringLiteral(".store.lock"));
    if (!lock.tryLock(LockWaitMs)) {
        emit failed(notSaved, lock.error() == QLockFile::LockFailedError
                                  ? tr("Another program keeps the settings file \"%1\" locked. Try again in a moment.").arg(Native(name))
                                  : tr("The lock beside the settings file \"%1\" could not be made. Check that you may write to its folder.").arg(Native(name)));
        return false;
    }
    toolkit::SettingsStore settings;
    const Damage damage(settings, name);
    if (damage.any() && !keepCopyOfDamagedFile(damage))
        return false;
    for (int i = 0; i < SlotCount; ++i) {
        if (m_unsaved.contains(i))
            settings.write(SlotSection(), SlotKey(i), QString::number(m_colors[i]));
        else if (!settings.contains(SlotSection(), SlotKey(i)))
            settings.write(SlotSection(), SlotKey(i), WhiteText());
    }
    const auto synced = settings.sync();
    if (!synced) {
        emit failed(notSaved, synced.error());
        return false;
    }
    m_unsaved.clear();
    lock.unlock();
    follow(); // the folder and the file may be new
    return true;
}

// Before the first write over a damaged file, a copy of it is kept beside it, once per damaged
// state, and the user is told once which slots show white. When no copy can be kept the file
// is left as it is.
bool SlotStore::keepCopyOfDamagedFile(const Damage &damage)
{
    const QString name = fileName();
    const QString copy = toolkit::KeepCopyBeside(name, [&damage](const QString &kept) {
                             return damage.keptIn(Damage(toolkit::SettingsStore(kept), kept));
                         }).value_or(QString());
    const QString what = describe({damage.unparseable, damage.unreadable});
    if (copy.isEmpty()) {
        emit failed(what, tr("No copy of the settings file \"%1\" could be kept, so it is left as it is and the slots are not saved. Copy the file elsewhere to keep it, then remove it.")
                              .arg(Native(name)));
        return false;
    }
    if (!m_damageTold || !damage.keptIn(*m_damageTold)) {
        m_damageTold = std::make_unique<Damage>(damage);
        emit failed(what, tr("The settings file as it was is kept at \"%1\".").arg(Native(copy)));
    }
    return true;
}

// Follows the settings folder and file; while the folder does not exist, its nearest existing
// parent, until the folder appears.
void SlotStore::follow()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        m_reload = new QTimer(this);
        m_reload->setSingleShot(true);
        m_reload->setInterval(ReloadDelayMs);
        connect(m_reload, &QTimer::timeout, this, [this] {
            follow(); // a file replaced by a rename is a new file to follow
            reload();
        });
        connect(m_watcher, &QFileSystemWatcher::fileChanged, m_reload, qOverload<>(&QTimer::start));
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_reload, qOverload<>(&QTimer::start));
    }
    const QString name = fileName();
    QString folder = QFileInfo(name).absolutePath();
    QStringList paths;
    if (QFileInfo(folder).isDir()) {
        paths.append(folder);
        if (QFileInfo(name).isFile())
            paths.append(name);
    } else {
        while (!QFileInfo(folder).isDir()) {
            const QString parent = QFileInfo(folder).absolutePath();
            if (parent == folder)
                break;
            folder = parent;
        }
        paths.append(folder);
    }
    QStringList stale;
    for (const QString &path : m_watcher->files() + m_watcher->directories())
        if (!paths.contains(path))
            stale.append(path);
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    for (const QString &path : paths)
        if (!m_watcher->files().contains(path) && !m_watcher->directories().contains(path))
            m_watcher->addPath(path);
}

QStringList SlotStore::followedPaths() const
{
    return m_watcher ? m_watcher->files() + m_watcher->directories() : QStringList();
}

} // namespace state
