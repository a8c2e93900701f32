#include "convert.h"

#include "commandline.h"

#include <cerrno>
#include <cstring>

namespace app {

namespace {

// Gives whether the whole line reached the stream.
bool PrintLine(std::FILE *stream, const std::string &text)
{
    errno = 0;
    const bool written = std::fputs((text + '\n').c_str(), stream) >= 0;
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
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

int RunConvert(const std::string &text, const OutputFormat &format, const std::string &program, std::FILE *out,
               std::FILE *errors)
{
    const auto reading = colour::ReadColour(text);
    if (!reading) {
        PrintLine(errors, program + ": cannot read the colour: " + OneLine(reading.error()));
        return ExitUsage;
    }
    for (const std::string &note : colour::ReadingNotes(*reading))
        PrintLine(errors, program + ": note: " + note);
    if (!PrintLine(out, PrintedColor(reading->color, format))) {
        const int error = errno;
        PrintLine(errors, program + ": the colour could not be written: " + (error ? std::strerror(error) : "write error"));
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
        name.resize(16, ' ');
        list += name + colour::WriteForm(known.form, Sample) + '\n';
    }
    return list;
}

} // namespace app
