#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"

#include <optional>
#include <string>

namespace app {

// How --pick and --convert print a colour: in one of the named forms, or by a template.
struct OutputFormat {
    colour::Form form = colour::Form::Hex;
    std::optional<std::string> templateText; // --template; expands without failing (checked when read)

    bool operator==(const OutputFormat &) const = default;
};

// The colour 0 to 16777215 as the format prints it, without a line end.
std::string PrintedColor(colour::LongColor color, const OutputFormat &format);

} // namespace app
