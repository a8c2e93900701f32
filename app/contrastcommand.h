#pragma once

#include <cstdio>
#include <string>

namespace app {

// --contrast: reads both texts as colours in any form and prints their contrast report on
// `out` (the ratio, then one line per level), with any note about a reading (alpha dropped,
// colour gamut mapped) on `errors`; gives ExitSuccess. A text that is no colour prints one
// line on `errors`, nothing on `out`, and gives ExitUsage. Lines on `errors` start with
// "program: ".
int RunContrast(const std::string &first, const std::string &second, const std::string &program, std::FILE *out,
                std::FILE *errors);

} // namespace app
