#pragma once

#include "commandline.h"
#include "core/result.h"

#include <QString>

namespace app {

// What the program does before its window application exists, so that none of it needs a
// display: makes sure that standard input, output and error are open, reads the command line,
// answers --help, --version, --list-formats, --convert, --contrast, --export-slots and
// --import-slots, reports a wrong command line, a closed standard output where something is to be
// printed, and a display that cannot be opened, in one line each on stderr. Gives the request to
// carry out, or the exit code when the program has nothing more to do. Where only one of X11 and
// Wayland answers, sets QT_QPA_PLATFORM to it (see ChooseDisplay).
core::Result<Request, ExitCode> PrepareStart(int &argc, char **argv);

// Makes and remembers the choice of --colour-space, if given; a choice that cannot be stored
// still holds for this run and is reported on stderr.
void ApplyColourSpace(const Request &request);

// Writes to standard output and makes sure that it got there; otherwise says why on stderr
// (as "program: what: reason") and gives false.
bool PrintOutput(const QString &text, const QString &what);

} // namespace app
