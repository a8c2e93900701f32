#pragma once

#include "colour/longcolor.h"

#include <cstdint>

// The arithmetic of picking from the screen, apart from any window: device-pixel geometry, the
// loupe's size and place, the meaning of the keys and the reading of raw pixel values.
namespace screenpick {

// A point in device pixels of the whole desktop (the X root window's coordinates).
struct DevicePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(DevicePoint, DevicePoint) = default;
};

// A rectangle in device pixels; right and bottom are one past the last pixel.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(DevicePoint point) const
    {
        return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
    }
    friend bool operator==(DeviceRect, DeviceRect) = default;
};

// A monitor keeps its top-left corner in device pixels and divides distances from it by its
// scale factor; these map between the two within one monitor.
double LogicalFromDevice(int device, int origin, double scale);
int DeviceFromLogical(double logical, int origin, double scale);

// The loupe: `cells` x `cells` device pixels around the hot spot, each drawn as a square of
// `cellSide` screen pixels, inside a border, above two lines of text `textHeight` high in all.
struct LoupeLayout {
    int cells = 11;
    int cellSide = 12;
    int border = 2; // also the width of the frame round the centre cell
    int textHeight = 32;

    int gridSide() const { return cells * cellSide; }
    int width() const { return gridSide() + 2 * border; }
    int height() const { return gridSide() + 2 * border + textHeight; }
    // Where cell (column, row) starts inside the loupe.
    DevicePoint cellOrigin(int column, int row) const
    {
        return {border + column * cellSide, border + row * cellSide};
    }
};
// The layout for a monitor of the given scale factor, in that monitor's screen pixels: the
// loupe keeps its size to the eye, and no cell is smaller than 8 x 8.
LoupeLayout LoupeLayoutFor(double scale);

// Where the loupe's top-left corner goes: `gap` pixels below and right of the hot spot, on the
// other side of it where the loupe would leave the monitor, and always fully on the monitor.
DevicePoint LoupePosition(DevicePoint hotSpot, int width, int height, DeviceRect monitor, int gap);

// Black or white, whichever stands out more against a colour.
colour::LongColor ContrastingColor(colour::LongColor color);

// The keys the pick understands, and what each does.
enum class PickKey { Left, Right, Up, Down, Enter, Space, Escape, Other };
struct KeyAction {
    enum Kind { None, Nudge, Pick, Cancel };
    Kind kind = None;
    int dx = 0;
    int dy = 0;
    friend bool operator==(KeyAction, KeyAction) = default;
};
// Arrows nudge the pointer by one device pixel, ten with Shift; Enter and Space pick; Escape
// cancels.
KeyAction ActionForKey(PickKey key, bool shift);
// The key of an X keysym (main keyboard and keypad).
PickKey PickKeyFromKeysym(std::uint32_t keysym);

// The colour of a raw pixel value of a true-colour visual with the given channel masks; each
// channel is widened or narrowed to 8 bits.
colour::LongColor ColorFromPixel(std::uint32_t value, std::uint32_t redMask, std::uint32_t greenMask,
                                 std::uint32_t blueMask);

} // namespace screenpick
