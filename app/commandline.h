#pragma once

#include "colortext.h"
#include "core/result.h"

#include <QString>
#include <QStringList>

namespace app {

// The exit codes of the program, as the manual page lists them.
enum ExitCode : int {
    ExitSuccess = 0,      // the window was closed, or the one-shot pick printed a colour
    ExitNothingPicked = 1, // the one-shot pick ended without a colour (Escape)
    ExitUsage = 2,        // the command line was wrong
    ExitNoDisplay = 3,    // there is no display to show a window on
    ExitNoScreenCopy = 4, // the one-shot pick could not copy the screen
};

// What the command line asks for.
struct Request {
    enum class Action { Window, Pick, Help, Version };
    Action action = Action::Window;
    OutputFormat format = OutputFormat::Hex;
    // The side of the square of device pixels the picks of this run average (1, 3, 5 or 7);
    // 0 where not given, and the remembered one counts.
    int aperture = 0;
};

// Reads the program's arguments, its own path first. Fails with a one-line message that names
// the offending argument: an unknown option, a stray argument, an unknown format, a format
// without --pick, an aperture other than 1, 3, 5 or 7.
core::Result<Request, QString> ParseArguments(const QStringList &arguments);

// The usage text listing every option, for --help; it names the program by the path it was
// started with, so it needs a QCoreApplication.
QString HelpText();

// "Zorbel Color Picker 1.0.0", for --version.
QString VersionText();

} // namespace app
