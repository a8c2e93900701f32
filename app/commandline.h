#pragma once

#include "colortext.h"
#include "core/result.h"
#include "screenpick/pickcolourspace.h"

#include <QString>
#include <QStringList>

namespace app {

// The exit codes of the program, as the manual page lists them.
enum ExitCode : int {
    ExitSuccess = 0,      // the window was closed, the one-shot pick or --convert printed a colour
    ExitNothingPicked = 1, // the one-shot pick ended without a colour (Escape)
    ExitUsage = 2,        // the command line was wrong, or --convert was given no colour
    ExitNoDisplay = 3,    // there is no display to show a window on
    ExitNoScreenCopy = 4, // the one-shot pick could not copy the screen
    ExitNoOutput = 5,     // standard output was closed, or what was printed could not be written
};

// What the command line asks for.
struct Request {
    enum class Action { Window, Pick, Help, Version, Convert, ListFormats };
    Action action = Action::Window;
    OutputFormat format;
    QString colour; // the text --convert reads
    // --colour-space: which values picks return, to be remembered; unset, the remembered choice.
    std::optional<screenpick::PickedValues> colourSpace;
};

// Reads the program's arguments, its own path first. Fails with a one-line message that names
// the offending argument: an unknown option, a stray argument, an unknown format (listing the
// names), a template with an unknown placeholder, --format or --template without --pick or
// --convert, both of them, or --pick with --convert.
core::Result<Request, QString> ParseArguments(const QStringList &arguments);

// The usage text listing every option, for --help; it names the program by the path it was
// started with, so it needs a QCoreApplication.
QString HelpText();

// "Zorbel Color Picker 1.0.0", for --version.
QString VersionText();

} // namespace app
