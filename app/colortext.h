#pragma once

#include "colour/longcolor.h"

#include <array>
#include <string>
#include <string_view>

namespace app {

// How the one-shot pick prints the colour it picked.
enum class OutputFormat {
    Hex,     // "#FF8000", upper case
    Rgb,     // "255,128,0"
    Decimal, // "33023", the value the main window's decimal field shows
};

struct OutputFormatName {
    OutputFormat format;
    std::string_view name;
};

// The names the command line accepts for the formats, the default first.
inline constexpr std::array<OutputFormatName, 3> OutputFormatNames{{
    {OutputFormat::Hex, "hex"},
    {OutputFormat::Rgb, "rgb"},
    {OutputFormat::Decimal, "decimal"},
}};

// The colour 0 to 16777215 in the given form, without a line end.
std::string PrintedColor(colour::LongColor color, OutputFormat format);

} // namespace app
