/*
 * Runs --export-slots and --import-slots against the stored memory slots. Export loads the store,
 * notes on errors any slots that could not be read, and writes every slot in the chosen palette
 * format. Import reads a palette file and merges its colours into the current slots with
 * colour::ImportIntoSlots. It then stores the first slots, collects what the store reports along
 * the way, and prints how many colours were stored.
 */
#include "slotcommands.h"

#include "commandline.h"
#include "textoutput.h"
#include "state/palettefiles.h"
#include "state/slotstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

namespace app {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("SlotCommands", text);
}

std::string Local(const QString &text)
{
    // Encoded in the local 8-bit encoding, the same as the program's other output.
    return text.toLocal8Bit().toStdString();
}

} // namespace

int RunExportSlots(colour::PaletteFormat format, const std::string &program, std::FILE *out, std::FILE *errors)
{
    state::SlotStore store;
    store.load();
    std::array<colour::LongColor, colour::SlotCount> colours{};
    for (int i = 0; i < colour::SlotCount; ++i)
        colours[std::size_t(i)] = store.color(i);
    if (const state::SlotStore::Unreadable unreadable = store.unreadable(); unreadable.any()) {
        QString note;
        // A file that cannot be read takes precedence over notes on single slots. Slot indexes
        // start at 0 and are shown from 1, so index 0 is reported as "slot 1".
        if (unreadable.file)
            note = Tr("the settings file \"%1\" could not be read, so the slots are written out as white.").arg(QDir::toNativeSeparators(store.fileName()));
        else if (unreadable.slotIndexes.size() == 1)
            note = Tr("slot %1 holds a value that is no colour and is written out as white.").arg(unreadable.slotIndexes.constFirst() + 1);
        else
            note = Tr("slots %1 hold values that are no colour and are written out as white.").arg(state::SlotNumbers(unreadable.slotIndexes));
        WriteText(errors, program + ": note: " + Local(note) + '\n');
    }
    const std::string bytes = colour::WritePalette(format, colours, state::SlotsTitle);
    if (!WriteText(out, bytes)) {
        // errno is captured right after the failed write, before the note is written.
        const int error = errno;
        WriteText(errors, program + ": " + Local(Tr("the slots could not be written out: %1").arg(QString::fromLocal8Bit(std::strerror(error)))) + '\n');
        return ExitNoOutput;
    }
    return ExitSuccess;
}

int RunImportSlots(const QString &path, const std::string &program, std::FILE *out, std::FILE *errors)
{
    // When the file cannot be read, the function returns before the store is opened, so no slot
    // changes.
    const auto reading = state::ReadPaletteFile(path);
    if (!reading) {
        WriteText(errors, program + ": " + Local(Tr("cannot read \"%1\": %2").arg(path, reading.error())) + '\n');
        return ExitUsage;
    }

    state::SlotStore store;
    // What the store tells while storing: why a store failed, or what it kept aside (a copy of
    // a damaged settings file) on the way to one that succeeded.
    QList<std::pair<QString, QString>> told;
    // What the store reports is collected rather than printed at once, so that it can be worded as
    // notes or as a failure depending on whether the store succeeds.
    QObject::connect(&store, &state::SlotStore::failed, &store,
                     [&told](const QString &what, const QString &why) { told.append({what, why}); });
    store.load();
    std::array<colour::LongColor, colour::SlotCount> current{};
    for (int i = 0; i < colour::SlotCount; ++i)
        current[std::size_t(i)] = store.color(i);
    // Starts from the current slots, so slots the file does not fill keep their colours.
    const colour::SlotImport import = colour::ImportIntoSlots(*reading, current);
    // Only the first import.stored colours are passed; with stored at 3, slots 1 to 3 are written.
    const bool written = store.storeFirstSlots(std::span(import.slotColors).first(std::size_t(import.stored)));
    for (const auto &[what, why] : std::as_const(told))
        WriteText(errors, program + ": " + Local(written ? Tr("note: %1 %2").arg(what, why) : Tr("the slots could not be stored: %1").arg(why)) + '\n');
    if (!written) {
        WriteText(errors, program + ": " + Local(Tr("No slot was changed.")) + '\n');
        return ExitNoOutput;
    }
    // The import's own notes are written only after a successful store.
    for (const std::string &note : import.notes)
        WriteText(errors, program + ": note: " + note + '\n');
    // Chooses singular or plural by hand, so one colour reads "Stored 1 colour."
    const QString stored = import.stored == 1 ? Tr("Stored 1 colour.") : Tr("Stored %1 colours.").arg(import.stored);
    if (!WriteText(out, Local(stored) + '\n')) {
        const int error = errno;
        WriteText(errors, program + ": " + Local(Tr("the count of stored colours could not be written: %1").arg(QString::fromLocal8Bit(std::strerror(error)))) + '\n');
        return ExitNoOutput;
    }
    return ExitSuccess;
}

} // namespace app
