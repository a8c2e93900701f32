#include "pickmaths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace screenpick {

double LogicalFromDevice(int device, int origin, double scale)
{
    return origin + (device - origin) / scale;
}

int DeviceFromLogical(double logical, int origin, double scale)
{
    // A whisker above the product absorbs the rounding of a scale such as 1.25.
    return origin + int(std::floor((logical - origin) * scale + 1e-6));
}

LoupeLayout LoupeLayoutFor(double scale)
{
    const double factor = std::max(scale, 1.0);
    LoupeLayout layout;
    layout.cellSide = std::max(8, int(std::lround(12 * factor)));
    layout.border = std::max(2, int(std::lround(2 * factor)));
    layout.textHeight = int(std::lround(32 * factor));
    return layout;
}

namespace {

// One axis of LoupePosition.
int PlaceBeside(int hot, int size, int low, int high, int gap)
{
    int start = hot + gap;
    if (start + size > high)
        start = hot - gap - size;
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
    return brightness >= 128 * 1000 ? colour::Black : colour::White;
}

KeyAction ActionForKey(PickKey key, bool shift)
{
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
    case PickKey::Other:
        break;
    }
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
    };
    for (const auto &[sym, pickKey] : Keys)
        if (sym == keysym)
            return pickKey;
    return PickKey::Other;
}

namespace {

int Channel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t raw = (value & mask) >> shift;
    if (bits >= 8)
        return int(raw >> (bits - 8));
    // Spread a narrow channel over 0..255 so that its highest value is 255.
    const std::uint32_t highest = (1u << bits) - 1;
    return int((raw * 255 + highest / 2) / highest);
}

} // namespace

colour::LongColor ColorFromPixel(std::uint32_t value, std::uint32_t redMask, std::uint32_t greenMask,
                                 std::uint32_t blueMask)
{
    return colour::Compose(Channel(value, redMask), Channel(value, greenMask), Channel(value, blueMask));
}

} // namespace screenpick
