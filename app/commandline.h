#pragma once

#include "colortext.h"
#include "colour/palettefile.h"
#include "core/result.h"
#include "screenpick/pickcolourspace.h"

#include <QString>
#include <QStringList>

namespace app {

// The exit codes of the program, as the manual page lists them.
enum ExitCode : int {
    ExitSuccess = 0,      // the window was closed, the one-shot pick or --convert printed a colour, or a
                          // command without a window did its work
    ExitNothingPicked = 1, // the one-shot pick ended without a colour (Escape)
    ExitUsage = 2,        // the command line was wrong, --convert or --contrast was given no colour, or
                          // --import-slots could not read its file
    ExitNoDisplay = 3,    // there is no display to show a window on
    ExitNoScreenCopy = 4, // the one-shot pick could not copy the screen
    ExitNoOutput = 5,     // standard output was closed, what was printed could not be written, or
                          // --import-slots could not store the slots
};

// What the command line asks for.
struct Request {
    enum class Action { Window, Pick, Help, Version, Convert, ListFormats, Contrast, ExportSlots, ImportSlots };
    Action action = Action::Window;
    OutputFormat format;
    QString colour; // the text --convert reads
    QStringList contrastColours; // the two texts --contrast reads
    colour::PaletteFormat paletteFormat = colour::PaletteFormat::Gpl; // of --export-slots
    QString paletteFile; // the file --import-slots reads
    // --colour-space: which values picks return, to be remembered; unset, the remembered choice.
    std::optional<screenpick::PickedValues> colourSpace;
    // The side of the square of device pixels the picks of this run average (1, 3, 5 or 7);
    // 0 where not given, and the remembered one counts.
    int aperture = 0;
};

// Reads the program's arguments, its own path first. Fails with a one-line message that names
// the offending argument: an unknown option, a stray argument, an unknown format (listing the
// names), a template with an unknown placeholder, --format or --template without --pick or
// --convert, both of them, two actions (--pick, --convert, --contrast, --export-slots,
// --import-slots) together, --contrast without its second colour, an unknown colour space, an
// aperture other than 1, 3, 5 or 7.
core::Result<Request, QString> ParseArguments(const QStringList &arguments);

// The usage text listing every option, for --help; it names the program by the path it was
// started with, so it needs a QCoreApplication.
QString HelpText();

// "Zorbel Color Picker 1.0.0", for --version.
QString VersionText();

} // namespace app
