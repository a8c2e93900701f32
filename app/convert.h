#pragma once

#include "colortext.h"

#include <cstdio>
#include <string>

namespace app {

// --convert: reads the text as a colour in any form and prints it in the output format as one
// line on `out`, with any note (alpha dropped, colour gamut mapped) on `errors`; gives
// ExitSuccess. A text that is no colour prints one line on `errors`, nothing on `out`, and gives
// ExitUsage. Lines on `errors` start with "program: ".
int RunConvert(const std::string &text, const OutputFormat &format, const std::string &program, std::FILE *out,
               std::FILE *errors);

// --list-formats: each form's name with #336699 in that form, one per line.
std::string FormatList();

} // namespace app
