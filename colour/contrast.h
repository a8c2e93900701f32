#pragma once

#include "longcolor.h"

#include <array>
#include <string>
#include <string_view>

namespace colour {

// WCAG 2.2 relative luminance of an sRGB colour 0 to 16777215: 0 for black, 1 for white.
// Only the three colour bytes are read.
double RelativeLuminance(LongColor color);

// The contrast ratio of two colours, lighter over darker, (L1 + 0.05) / (L2 + 0.05): 1 for
// equal colours up to 21 for black and white, whichever order they come in.
double ContrastRatio(LongColor first, LongColor second);

// A ratio rounded down to whole hundredths: 450 for any ratio from exactly 4.5 up to below
// 4.51, 449 just below 4.5. Exact for every double, so a ratio shown as 4.50 is never below 4.5.
int ContrastHundredths(double ratio);

// A ratio as shown and printed, rounded down: "4.47:1", "21.00:1".
std::string ContrastText(double ratio);

// The levels a contrast is judged against, in the order they are shown.
enum class ContrastLevel { AaNormalText, AaaNormalText, AaLargeText, AaaLargeText, Graphics };
inline constexpr std::array<ContrastLevel, 5> ContrastLevels = {
    ContrastLevel::AaNormalText, ContrastLevel::AaaNormalText, ContrastLevel::AaLargeText,
    ContrastLevel::AaaLargeText, ContrastLevel::Graphics,
};

// The least ratio a level asks for: 4.5, 7, 3, 4.5 and 3.
double ContrastMinimum(ContrastLevel level);

// The level's name as shown and printed: "AA normal text", …, "graphics 3:1".
std::string_view ContrastLevelName(ContrastLevel level);

// Whether the (unrounded) ratio reaches the level's minimum.
bool PassesContrast(double ratio, ContrastLevel level);

// The ratio text on the first line, then one line per level, "AA normal text: pass", each line
// ending in "\n".
std::string ContrastReport(LongColor first, LongColor second);

} // namespace colour
