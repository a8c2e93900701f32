/*
 * Computes WCAG contrast between two 24-bit colours: each channel is linearised through a table of
 * 256 values and the three are weighted into relative luminance. Two luminances make a ratio,
 * which is floored to hundredths for the text and compared unrounded with each level's minimum for
 * the report. The table is built once, on first use, by a function-local static.
 */
#include "contrast.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace colour {

namespace {

// An sRGB channel 0 to 255 to linear light 0 to 1.
double Linear(int channel)
{
    // The sRGB curve of LinearFromSrgb, needed here only for 0 to 1.
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

const std::array<double, 256> &LinearTable()
{
    // The lambda runs once, on the first call; C++ makes the initialisation of a local static
    // happen only once even across threads.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int channel = 0; channel < 256; ++channel)
            values[std::size_t(channel)] = Linear(channel);
        return values;
    }();
    return table;
}

} // namespace

double RelativeLuminance(LongColor color)
{
    assert(IsColor(color));
    const auto &linear = LinearTable();
    // The weights 0.2126, 0.7152 and 0.0722 add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear[std::size_t(RedOf(color))] + 0.7152 * linear[std::size_t(GreenOf(color))]
        + 0.0722 * linear[std::size_t(BlueOf(color))];
}

double ContrastRatio(LongColor first, LongColor second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Taking max and min makes the order of the colours irrelevant; black against white gives 1.05
    // / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int ContrastHundredths(double ratio)
{
    // The negated test catches NaN as well as ratios below 1, both shown as 1.00.
    if (!(ratio >= 1.0))
        return 100;
    if (ratio >= 21.0)
        return 2100;
    // ratio * 100 is rounded and may cross a whole number (4.4999999999999999 * 100 gives
    // 450); fma yields the sign of the exact ratio * 100 - n, which settles the floor.
    double hundredths = std::floor(ratio * 100.0);
    // Example: if the exact product is just under 450 but rounds to 450, fma(ratio, 100, -450) is
    // negative and the floor drops to 449; the else branch handles a product that rounded down
    // below a whole number.
    if (std::fma(ratio, 100.0, -hundredths) < 0.0)
        hundredths -= 1.0;
    else if (std::fma(ratio, 100.0, -(hundredths + 1.0)) >= 0.0)
        hundredths += 1.0;
    return int(hundredths);
}

std::string ContrastText(double ratio)
{
    const int hundredths = ContrastHundredths(ratio);
    char text[16];
    // Example: 447 gives "4.47:1" and 405 gives "4.05:1"; %02d keeps the leading zero of the
    // hundredths.
    std::snprintf(text, sizeof text, "%d.%02d:1", hundredths / 100, hundredths % 100);
    return text;
}

double ContrastMinimum(ContrastLevel level)
{
    switch (level) {
    case ContrastLevel::AaNormalText:
    case ContrastLevel::AaaLargeText:
        return 4.5;
    case ContrastLevel::AaaNormalText:
        return 7.0;
    case ContrastLevel::AaLargeText:
    case ContrastLevel::Graphics:
        return 3.0;
    }
    // Reached only for a value outside the enumerators.
    return 21.0;
}

std::string_view ContrastLevelName(ContrastLevel level)
{
    switch (level) {
    case ContrastLevel::AaNormalText:
        return "AA normal text";
    case ContrastLevel::AaaNormalText:
        return "AAA normal text";
    case ContrastLevel::AaLargeText:
        return "AA large text";
    case ContrastLevel::AaaLargeText:
        return "AAA large text";
    case ContrastLevel::Graphics:
        return "graphics 3:1";
    }
    return {};
}

bool PassesContrast(double ratio, ContrastLevel level)
{
    // The unrounded ratio is compared, so a ratio shown as 4.49 never passes 4.5, since the text
    // is floored.
    return ratio >= ContrastMinimum(level);
}

std::string ContrastReport(LongColor first, LongColor second)
{
    const double ratio = ContrastRatio(first, second);
    std::string report = ContrastText(ratio) + "\n";
    // Lines follow the order of ContrastLevels.
    for (const ContrastLevel level : ContrastLevels) {
        report += ContrastLevelName(level);
        report += PassesContrast(ratio, level) ? ": pass\n" : ": fail\n";
    }
    return report;
}

} // namespace colour
