/*
 * Pure functions of their arguments, with no window or toolkit state. They map points between
 * logical and device pixels, size and place the loupe, average an aperture, parse stored settings,
 * move the keyboard's hot spot, recover device pixels from an enlarged screenshot, and translate
 * keys and pixel formats. The only shared data are the header's constant tables of zoom cell sides
 * and apertures.
 */
#include "pickmaths.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace screenpick {

double LogicalFromDevice(int device, int origin, double scale)
{
    // Example: device x 2560 on a monitor whose corner is at 1920, at scale 2, gives 1920 + 640 /
    // 2 = 2240.
    return origin + (device - origin) / scale;
}

// Inverse of LogicalFromDevice: 2240 at origin 1920 and scale 2 gives 1920 + floor(640) = 2560;
// floor picks the device pixel that holds the logical point.
int DeviceFromLogical(double logical, int origin, double scale)
{
    // A whisker above the product absorbs the rounding of a scale such as 1.25.
    return origin + int(std::floor((logical - origin) * scale + 1e-6));
}

int ClampedZoom(int step)
{
    // Steps index ZoomCellSides, so any step is kept within 0..ZoomSteps - 1 before use.
    return std::clamp(step, 0, ZoomSteps - 1);
}

LoupeLayout LoupeLayoutFor(double scale, int zoom)
{
    // Scales below 1 count as 1, so the loupe never shrinks below its size at scale 1.
    const double factor = std::max(scale, 1.0);
    LoupeLayout layout;
    layout.side = int(std::lround(132 * factor));
    layout.cellSide = std::max(2, int(std::lround(ZoomCellSides[ClampedZoom(zoom)] * factor)));
    // The fewest cells, an odd number, that fill the grid.
    layout.cells = (layout.side + layout.cellSide - 1) / layout.cellSide;
    // Odd so that one cell sits in the middle. At scale 1, zoom 3 gives (132 + 11) / 12 = 11
    // cells, already odd; zoom 5 has cells of 24, and (132 + 23) / 24 = 6 is raised to 7.
    if (layout.cells % 2 == 0)
        ++layout.cells;
    layout.border = std::max(2, int(std::lround(2 * factor)));
    layout.textHeight = int(std::lround(32 * factor));
    return layout;
}

bool IsAperture(int side)
{
    return std::find(std::begin(Apertures), std::end(Apertures), side) != std::end(Apertures);
}

DeviceRect ApertureSquare(DevicePoint hotSpot, int aperture)
{
    // Odd sides centre exactly: aperture 3 at (10, 10) covers (9, 9) to (11, 11), and aperture 1
    // is the hot spot alone.
    return {hotSpot.x - aperture / 2, hotSpot.y - aperture / 2, aperture, aperture};
}

colour::LongColor MeanColor(std::span<const colour::LongColor> colors)
{
    long long red = 0, green = 0, blue = 0, count = 0;
    for (const colour::LongColor color : colors) {
        if (!colour::IsColor(color))
            continue;
        red += colour::RedOf(color);
        green += colour::GreenOf(color);
        blue += colour::BlueOf(color);
        ++count;
    }
    if (count == 0)
        return colour::NoColor;
    // floor(sum / count + 1/2) in whole numbers.
    const auto mean = [count](long long sum) { return int((2 * sum + count) / (2 * count)); };
    // Example: red values 1 and 2 sum to 3 over a count of 2, and (6 + 2) / 4 = 2, so 1.5 rounds
    // up; sums are never negative, so integer division floors.
    return colour::Compose(mean(red), mean(green), mean(blue));
}

namespace {

std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, problem] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign, and trailing text fails the end check, so "
    // 3", "+3" and "3 " are refused, as are empty text and numbers out of int's range.
    if (problem != std::errc() || at != end)
        return std::nullopt;
    return value;
}

} // namespace

int ZoomFromText(std::string_view text, int fallback)
{
    const std::optional<int> step = WholeNumber(text);
    // ZoomSteps is 7, so "6" is kept, while "7" or "-1" gives the fallback.
    return step && *step >= 0 && *step < ZoomSteps ? *step : fallback;
}

int ApertureFromText(std::string_view text, int fallback)
{
    const std::optional<int> side = WholeNumber(text);
    return side && IsAperture(*side) ? *side : fallback;
}

DevicePoint MoveHotSpot(DevicePoint from, int dx, int dy, std::span<const DeviceRect> monitors)
{
    // A destination on any monitor wins, even one the hot spot was not on; this is how it crosses
    // to a neighbour.
    const DevicePoint to{from.x + dx, from.y + dy};
    for (const DeviceRect &monitor : monitors)
        if (monitor.contains(to))
            return to;
    // Otherwise it stays on its own monitor, each axis clamped to the last pixel: from (1915, 500)
    // on (0, 0, 1920, 1080), with nothing to the right, dx 10 gives (1919, 500).
    for (const DeviceRect &monitor : monitors)
        if (monitor.contains(from))
            return {std::clamp(to.x, monitor.x, monitor.right() - 1), std::clamp(to.y, monitor.y, monitor.bottom() - 1)};
    // A hot spot on no monitor does not move.
    return from;
}

namespace {

// Undoes, along one line of `count` values `step` apart, an enlargement by two that gave each
// pair of image pixels 1/8, 3/4, 1/8 of the device pixel before, itself and after (the line's
// ends repeated). `values` holds one value per device pixel, taken from its pair; a few rounds
// of Jacobi's method solve the system, whose diagonal outweighs the rest three to one.
void Sharpen(double *values, int count, int step)
{
    const auto size = static_cast<std::size_t>(count);
    std::vector<double> blurred(size), solved(size);
    for (int i = 0; i < count; ++i)
        blurred[std::size_t(i)] = solved[std::size_t(i)] = values[i * step];
    // Each round shrinks the error by at least the off-diagonal weight over the diagonal, (1/8 +
    // 1/8) / (3/4) = 1/3, so 12 rounds cut it to 1/531441 of the starting error, far below a
    // rounding step.
    for (int round = 0; round < 12; ++round) {
        std::vector<double> next(size);
        for (int i = 0; i < count; ++i) {
            // The clamped indices repeat the line's ends; a line of one value uses itself on both
            // sides.
            const double before = solved[std::size_t(std::max(i - 1, 0))];
            const double after = solved[std::size_t(std::min(i + 1, count - 1))];
            // Solves blurred = before / 8 + 3/4 · x + after / 8 for x using the previous round's
            // neighbours, which is why each round writes into a separate vector.
            next[std::size_t(i)] = (blurred[std::size_t(i)] - (before + after) / 8) / 0.75;
        }
        solved.swap(next);
    }
    for (int i = 0; i < count; ++i)
        values[i * step] = solved[std::size_t(i)];
}

} // namespace

std::vector<std::uint32_t> DevicePixelsFromEnlarged(std::span<const std::uint32_t> pixels, int width, int height,
                                                    int ratio)
{
    // The integer division drops partial blocks at the right and bottom; a ratio of 0 or less
    // gives no pixels.
    const int columns = ratio > 0 ? width / ratio : 0;
    const int rows = ratio > 0 ? height / ratio : 0;
    std::vector<std::uint32_t> device(std::size_t(columns) * std::size_t(rows));
    // When pixels holds fewer than width × height values, the result keeps its size but stays all
    // zero.
    if (device.empty() || pixels.size() < std::size_t(width) * std::size_t(height))
        return device;
    const auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            device[std::size_t(row) * std::size_t(columns) + std::size_t(column)] =
                at(column * ratio + ratio / 2, row * ratio + ratio / 2);
    if (ratio != 2)
        return device;
    // Each channel on its own: rows first, then columns.
    for (const int shift : {16, 8, 0}) {
        std::vector<double> channel(device.size());
        for (std::size_t i = 0; i < device.size(); ++i)
            channel[i] = double((device[i] >> shift) & 0xff);
        for (int row = 0; row < rows; ++row)
            Sharpen(channel.data() + std::size_t(row) * std::size_t(columns), columns, 1);
        for (int column = 0; column < columns; ++column)
            Sharpen(channel.data() + column, rows, columns);
        for (std::size_t i = 0; i < device.size(); ++i) {
            // Sharpening can overshoot 0..255 near strong edges, so values are rounded and
            // clamped.
            const auto value = std::uint32_t(std::clamp(std::lround(channel[i]), 0L, 255L));
            // Only this channel's byte is replaced, so the top byte (alpha) keeps its sampled
            // value.
            device[i] = (device[i] & ~(0xffu << shift)) | (value << shift);
        }
    }
    return device;
}

namespace {

// One axis of LoupePosition.
int PlaceBeside(int hot, int size, int low, int high, int gap)
{
    // Example: hot 1900, size 140, monitor 0..1920, gap 16: a start of 1916 would end at 2056,
    // past 1920, so it flips to 1900 − 16 − 140 = 1744.
    int start = hot + gap;
    if (start + size > high)
        start = hot - gap - size;
    // When size exceeds the monitor's span, the upper bound falls back to low and the loupe is
    // pinned at low.
    return std::clamp(start, low, std::max(low, high - size));
}

} // namespace

DevicePoint LoupePosition(DevicePoint hotSpot, int width, int height, DeviceRect monitor, int gap)
{
    return {PlaceBeside(hotSpot.x, width, monitor.x, monitor.right(), gap),
            PlaceBeside(hotSpot.y, height, monitor.y, monitor.bottom(), gap)};
}

colour::LongColor ContrastingColor(colour::LongColor color)
{
    // Relative brightness with the usual weights of the eye's sensitivity.
    const int brightness = 299 * colour::RedOf(color) + 587 * colour::GreenOf(color) + 114 * colour::BlueOf(color);
    // The weights add up to 1000, so 128000 is about half of the full 255000: pure green, 587 ×
    // 255 = 149685, gets Black; pure red, 299 × 255 = 76245, gets White.
    return brightness >= 128 * 1000 ? colour::Black : colour::White;
}

KeyAction ActionForKey(PickKey key, bool shift)
{
    // Shift scales only nudges; zoom and aperture actions ignore it.
    const int step = shift ? 10 : 1;
    switch (key) {
    case PickKey::Left:
        return {KeyAction::Nudge, -step, 0};
    case PickKey::Right:
        return {KeyAction::Nudge, step, 0};
    case PickKey::Up:
        return {KeyAction::Nudge, 0, -step};
    case PickKey::Down:
        return {KeyAction::Nudge, 0, step};
    case PickKey::Enter:
    case PickKey::Space:
        return {KeyAction::Pick};
    case PickKey::Escape:
        return {KeyAction::Cancel};
    case PickKey::ZoomIn:
        return {KeyAction::Zoom, 1};
    case PickKey::ZoomOut:
        return {KeyAction::Zoom, -1};
    case PickKey::Aperture1:
        // Aperture actions carry the chosen side in dx.
        return {KeyAction::Aperture, 1};
    case PickKey::Aperture3:
        return {KeyAction::Aperture, 3};
    case PickKey::Aperture5:
        return {KeyAction::Aperture, 5};
    case PickKey::Aperture7:
        return {KeyAction::Aperture, 7};
    case PickKey::Other:
        break;
    }
    // Other, and any value outside the enum, gives the default action, kind None.
    return {};
}

PickKey PickKeyFromKeysym(std::uint32_t keysym)
{
    // X keysyms, with those of the keypad.
    static constexpr std::pair<std::uint32_t, PickKey> Keys[] = {
        {0xff51, PickKey::Left},  {0xff96, PickKey::Left},  // Left, KP_Left
        {0xff53, PickKey::Right}, {0xff98, PickKey::Right}, // Right, KP_Right
        {0xff52, PickKey::Up},    {0xff97, PickKey::Up},    // Up, KP_Up
        {0xff54, PickKey::Down},  {0xff99, PickKey::Down},  // Down, KP_Down
        {0xff0d, PickKey::Enter}, {0xff8d, PickKey::Enter}, // Return, KP_Enter
        {0x0020, PickKey::Space}, {0xff80, PickKey::Space}, // space, KP_Space
        {0xff1b, PickKey::Escape},                          // Escape
        {0x002b, PickKey::ZoomIn},  {0x003d, PickKey::ZoomIn}, {0xffab, PickKey::ZoomIn}, // plus, equal, KP_Add
        {0x002d, PickKey::ZoomOut}, {0xffad, PickKey::ZoomOut},                         // minus, KP_Subtract
        {0x0031, PickKey::Aperture1}, {0xffb1, PickKey::Aperture1}, // 1, KP_1
        {0x0033, PickKey::Aperture3}, {0xffb3, PickKey::Aperture3},
        {0x0035, PickKey::Aperture5}, {0xffb5, PickKey::Aperture5},
        {0x0037, PickKey::Aperture7}, {0xffb7, PickKey::Aperture7},
    };
    // A linear search in table order; unlisted keysyms give Other.
    for (const auto &[sym, pickKey] : Keys)
        if (sym == keysym)
            return pickKey;
    return PickKey::Other;
}

namespace {

int Channel(std::uint32_t value, std::uint32_t mask)
{
    // A channel missing from the visual reads as 0.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t raw = (value & mask) >> shift;
    if (bits >= 8)
        return int(raw >> (bits - 8));
    // Spread a narrow channel over 0..255 so that its highest value is 255.
    const std::uint32_t highest = (1u << bits) - 1;
    // For 5 bits, highest is 31: raw 31 gives (7905 + 15) / 31 = 255, and raw 16 gives (4080 + 15)
    // / 31 = 132, the nearest whole number to 16 × 255 / 31 ≈ 131.6.
    return int((raw * 255 + highest / 2) / highest);
}

} // namespace

colour::LongColor ColorFromPixel(std::uint32_t value, std::uint32_t redMask, std::uint32_t greenMask,
                                 std::uint32_t blueMask)
{
    return colour::Compose(Channel(value, redMask), Channel(value, greenMask), Channel(value, blueMask));
}

} // namespace screenpick
