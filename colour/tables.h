#pragma once

#include "longcolor.h"

#include <array>
#include <string_view>

namespace colour {

struct NamedColor {
    std::string_view name;
    LongColor color;
};

// Entry 0 is "[not in the list]" with NoColor, which no colour equals; entries 1 to 140 are
// the named colours, in ASCII order of their lower-case names. "aqua"/"cyan" and
// "fuchia"/"magenta" share a colour, so a search from entry 1 finds "aqua" and "fuchia".
inline constexpr std::size_t NamedColorCount = 141;
extern const std::array<NamedColor, NamedColorCount> NamedColors;

// The 216 web-safe colours and 8 white fillers in the order of the cross-platform grid of
// 16 columns by 14 rows, filled column by column: element k - 1 holds index k, the cell in
// column (k - 1) / 14 and row (k - 1) % 14.
inline constexpr int CrossPlatformColumns = 16;
inline constexpr int CrossPlatformRows = 14;
inline constexpr std::size_t CrossPlatformSize = CrossPlatformColumns * CrossPlatformRows;
extern const std::array<LongColor, CrossPlatformSize> CrossPlatformPalette;

} // namespace colour
