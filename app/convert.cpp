#include "convert.h"

#include "commandline.h"

namespace app {

namespace {

void PrintLine(std::FILE *stream, const std::string &text)
{
    std::fputs((text + '\n').c_str(), stream);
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
    PrintLine(out, PrintedColor(reading->color, format));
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
