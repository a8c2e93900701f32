#pragma once

#include <cstdio>
#include <string>

namespace app {

// Writes the text and flushes it; gives whether all of it reached the stream, so that a closed
// or full output is an error and never a silent success.
bool WriteText(std::FILE *stream, const std::string &text);

// A text quoted in a one-line message: its line ends become spaces.
std::string OneLine(std::string text);

} // namespace app
