#pragma once

#include "colour/longcolor.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>

class QFileSystemWatcher;
class QTimer;

namespace state {

// The memory slots as the settings store keeps them: section "Slots", keys "Color0" to
// "Color10", each the decimal text of its colour.
inline constexpr int SlotCount = 11;
QString SlotSection();
QString SlotKey(int index);
// The slots' numbers as the user counts them, from 1: "3, 5" for indexes 2 and 4.
QString SlotNumbers(const QList<int> &indexes);

// The eleven memory slots, kept in the settings store between runs and shared by every running
// instance. Loading never writes. A store takes the file's lock, reads the file again and
// writes only the slots this instance stored and the keys the file lacks (as the white they
// read as), so slots that other instances stored stay. The file is followed, also before its
// folder exists, so that their stores show here too.
class SlotStore : public QObject {
    Q_OBJECT
public:
    explicit SlotStore(QObject *parent = nullptr);
    ~SlotStore() override;

    // Reads the stored slots (a value that is no colour reads as white) and starts following
    // the settings file.
    void load();
    colour::LongColor color(int index) const { return m_colors.at(index); }

    // What of the settings file cannot be read, each part read as white: the whole file, or
    // the slots (indexes from 0) whose values are no colour.
    struct Unreadable {
        bool file = false;
        QList<int> slotIndexes;
        bool any() const { return file || !slotIndexes.isEmpty(); }
    };
    Unreadable unreadable() const;
    // What `unreadable` means to the user, as a sentence; empty when nothing is unreadable.
    static QString describe(const Unreadable &unreadable);

    // Keeps `color` in slot `index` and writes it. A slot that cannot be written keeps its
    // colour here and is written with the next store that can be; false until then.
    bool store(int index, colour::LongColor color);
    // Keeps colors[i] in slot i for each given colour and writes them in one write, so that
    // either all of them are stored or none (as `store` keeps them).
    bool storeFirstSlots(std::span<const colour::LongColor> colors);

    QString fileName() const;
    // What is followed for changes: the settings folder and file, or while the folder does
    // not exist, its nearest existing parent.
    QStringList followedPaths() const;

signals:
    void slotsChanged();
    // Something the user keeps went wrong: `what` says what, `why` why (for a person to read).
    void failed(const QString &what, const QString &why);

private:
    struct Damage;
    void reload();
    bool writeUnsaved();
    void follow();
    bool keepCopyOfDamagedFile(const Damage &damage);

    std::array<colour::LongColor, SlotCount> m_colors;
    // Slots stored here that are not written yet: a reload keeps showing them.
    QSet<int> m_unsaved;
    // The damage last told, so that one damaged file is told once.
    std::unique_ptr<Damage> m_damageTold;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_reload = nullptr;
};

} // namespace state
