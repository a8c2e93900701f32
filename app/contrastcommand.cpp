/*
 * Runs --contrast: reads both texts as colours, stops at the first one that cannot be read, and
 * then prints the contrast report of the two.
 */
#include "contrastcommand.h"

#include "colour/colourforms.h"
#include "colour/contrast.h"
#include "commandline.h"
#include "textoutput.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace app {

namespace {

} // namespace

int RunContrast(const std::string &first, const std::string &second, const std::string &program, std::FILE *out,
                std::FILE *errors)
{
    const std::array<std::string, 2> texts{first, second};
    const std::array<const char *, 2> which{"first", "second"};
    std::array<colour::LongColor, 2> colours{};
    // Notes are collected and written only once both colours have been read, so a failing second
    // colour prints its error alone, without the first colour's notes.
    std::string notes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto reading = colour::ReadColour(texts[i]);
        if (!reading) {
            WriteText(errors, program + ": cannot read the " + which[i] + " colour: " + OneLine(reading.error()) + '\n');
            return ExitUsage;
        }
        for (const std::string &note : colour::ReadingNotes(*reading))
            notes += program + ": note: the " + which[i] + " colour: " + note + '\n';
        colours[i] = reading->color;
    }
    WriteText(errors, notes);
    if (!WriteText(out, colour::ContrastReport(colours[0], colours[1]))) {
        // errno is saved before the next write to errors can change it; if it is 0, the message
        // says "write error".
        const int error = errno;
        WriteText(errors, program + ": the contrast could not be written: " + (error ? std::strerror(error) : "write error") + '\n');
        return ExitNoOutput;
    }
    return ExitSuccess;
}

} // namespace app
