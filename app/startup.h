#pragma once

#include "commandline.h"
#include "core/result.h"

namespace app {

// What the program does before its window application exists, so that none of it needs a
// display: reads the command line, answers --help, --version, --list-formats, --convert,
// --contrast, --export-slots and --import-slots, reports a wrong command line and a missing
// display in one line each on stderr. Gives the request to carry out, or the exit code when the
// program has nothing more to do.
core::Result<Request, ExitCode> PrepareStart(int &argc, char **argv);

// Makes and remembers the choice of --colour-space, if given; a choice that cannot be stored
// still holds for this run and is reported on stderr.
void ApplyColourSpace(const Request &request);

} // namespace app
