#pragma once

#include "colour/palettefile.h"
#include "core/result.h"

#include <QString>

#include <cstdio>
#include <string>

namespace app {

// The commands below use the slot store, so they need a QCoreApplication (no display). Lines on
// `errors` start with "program: ".

// --export-slots: writes the stored slots on `out` in the format, byte for byte; gives
// ExitSuccess, or ExitNoOutput with the reason on `errors` when `out` does not take them.
int RunExportSlots(colour::PaletteFormat format, const std::string &program, std::FILE *out, std::FILE *errors);

// --import-slots: stores the file's first colours in slots 1, 2, ... through the slot store, so
// running instances follow, prints "Stored N colours." on `out` and the notes of the reading and
// the import (converted colours, kept slots) on `errors`; gives ExitSuccess. A file that cannot
// be read changes nothing and gives ExitUsage with the reason on `errors`; slots that cannot be
// stored give ExitNoOutput with the store's reason.
int RunImportSlots(const QString &path, const std::string &program, std::FILE *out, std::FILE *errors);

} // namespace app
