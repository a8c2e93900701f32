/*
 * Runs --convert, which reads one colour, writes its notes to errors and prints it in the output
 * format, and --list-formats, which prints one fixed sample in every known form.
 */
#include "convert.h"

#include "commandline.h"
#include "textoutput.h"

#include <cerrno>
#include <cstring>

namespace app {

int RunConvert(const std::string &text, const OutputFormat &format, const std::string &program, std::FILE *out,
               std::FILE *errors)
{
    const auto reading = colour::ReadColour(text);
    if (!reading) {
        WriteText(errors, program + ": cannot read the colour: " + OneLine(reading.error()) + '\n');
        return ExitUsage;
    }
    for (const std::string &note : colour::ReadingNotes(*reading))
        WriteText(errors, program + ": note: " + note + '\n');
    if (!WriteText(out, PrintedColor(reading->color, format) + '\n')) {
        // errno is captured before writing to errors can overwrite it; 0 falls back to "write
        // error".
        const int error = errno;
        WriteText(errors, program + ": the colour could not be written: " + (error ? std::strerror(error) : "write error") + '\n');
        return ExitNoOutput;
    }
    return ExitSuccess;
}

std::string FormatList()
{
    constexpr colour::LongColor Sample = colour::Compose(0x33, 0x66, 0x99);
    std::string list;
    for (const colour::FormName &known : colour::FormNames) {
        std::string name(known.name);
        // resize pads shorter names with spaces to 16 characters and cuts longer ones to 16, so
        // the samples line up in one column.
        name.resize(16, ' ');
        list += name + colour::WriteForm(known.form, Sample) + '\n';
    }
    return list;
}

} // namespace app
