#include "contrastcommand.h"

#include "colour/colourforms.h"
#include "colour/contrast.h"
#include "commandline.h"

#include <array>

namespace app {

namespace {

void Print(std::FILE *stream, const std::string &text)
{
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

// A reason that quotes a pasted text with line ends, on one line.
std::string OneLine(std::string text)
{
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

int RunContrast(const std::string &first, const std::string &second, const std::string &program, std::FILE *out,
                std::FILE *errors)
{
    const std::array<std::string, 2> texts{first, second};
    const std::array<const char *, 2> which{"first", "second"};
    std::array<colour::LongColor, 2> colours{};
    std::string notes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto reading = colour::ReadColour(texts[i]);
        if (!reading) {
            Print(errors, program + ": cannot read the " + which[i] + " colour: " + OneLine(reading.error()) + '\n');
            return ExitUsage;
        }
        for (const std::string &note : colour::ReadingNotes(*reading))
            notes += program + ": note: the " + which[i] + " colour: " + note + '\n';
        colours[i] = reading->color;
    }
    Print(errors, notes);
    Print(out, colour::ContrastReport(colours[0], colours[1]));
    return ExitSuccess;
}

} // namespace app
