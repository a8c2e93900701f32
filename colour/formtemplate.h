#pragma once

#include "core/result.h"
#include "longcolor.h"

#include <string>
#include <string_view>

namespace colour {

// Why a template cannot be expanded, in one line.
struct TemplateError {
    std::string reason;
};

// A text with placeholders filled in for a colour 0 to 16777215: "{name}" by the colour in the
// form of that name (see FormNames), "{r}", "{g}", "{b}" by its channels 0 to 255, "{{" and
// "}}" by a brace. Fails with the reason for an unknown placeholder or a lone brace.
core::Result<std::string, TemplateError> ExpandTemplate(std::string_view text, LongColor color);

} // namespace colour
