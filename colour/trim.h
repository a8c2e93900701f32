#pragma once

#include <string_view>

namespace colour {

// The text without the leading and trailing characters that `isBlank` calls blank; each
// reading has its own idea of blank.
template <typename IsBlank>
std::string_view TrimmedBy(std::string_view text, IsBlank isBlank)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace colour
