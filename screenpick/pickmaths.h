#pragma once

#include "colour/longcolor.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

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

// The loupe: a square grid `gridSide` screen pixels wide inside a border, above two lines of
// text `textHeight` high in all. The grid shows `cells` x `cells` device pixels around the hot
// spot, each as a square of `cellSide` screen pixels, the centre cell in the grid's middle;
// the outermost cells may be cut by the grid's edge.
struct LoupeLayout {
    int cells = 11;
    int cellSide = 12;
    int side = 132; // the grid's side
    int border = 2; // also the width of the frame round the centre cell
    int textHeight = 32;

    int gridSide() const { return side; }
    int width() const { return gridSide() + 2 * border; }
    int height() const { return gridSide() + 2 * border + textHeight; }
    // Where cell (column, row) starts inside the loupe; outer cells may start left of or above
    // the grid.
    DevicePoint cellOrigin(int column, int row) const
    {
        const int shift = (side - cells * cellSide) / 2;
        return {border + shift + column * cellSide, border + shift + row * cellSide};
    }
    // The grid's area inside the loupe.
    DeviceRect grid() const { return {border, border, side, side}; }
};

// The loupe's magnifications: the side of one cell in screen pixels at scale 1, smallest first.
inline constexpr int ZoomCellSides[] = {4, 6, 8, 12, 16, 24, 32};
inline constexpr int ZoomSteps = int(std::size(ZoomCellSides));
inline constexpr int DefaultZoom = 3;
// A zoom step within the steps there are.
int ClampedZoom(int step);

// The layout for a monitor of the given scale factor at a zoom step, in that monitor's screen
// pixels: the loupe keeps its size to the eye at every zoom, and as many cells as fill it
// show.
LoupeLayout LoupeLayoutFor(double scale, int zoom = DefaultZoom);

// The sides of the squares of device pixels whose mean colour the pick takes.
inline constexpr int Apertures[] = {1, 3, 5, 7};
inline constexpr int DefaultAperture = 1;
bool IsAperture(int side);
// The square of `aperture` device pixels centred on the hot spot.
DeviceRect ApertureSquare(DevicePoint hotSpot, int aperture);
// The mean of each channel's 8-bit values over the colours that are colours (NoColor marks a
// pixel off the desktop and does not count), rounded half up; NoColor when none counts.
colour::LongColor MeanColor(std::span<const colour::LongColor> colors);

// A zoom step or aperture as stored in the settings; `fallback` for anything else.
int ZoomFromText(std::string_view text, int fallback);
int ApertureFromText(std::string_view text, int fallback);

// Where the keyboard's own hot spot goes when moved by (dx, dy) device pixels: on to another
// monitor where one is there, otherwise to the edge of the monitor it is on.
DevicePoint MoveHotSpot(DevicePoint from, int dx, int dy, std::span<const DeviceRect> monitors);

// A monitor's device pixels from its part of a desktop image that holds `ratio` x `ratio`
// image pixels for each of them (a whole-desktop screenshot made at the highest scale of its
// monitors). An image doubled in size is taken to have been smoothed as it was enlarged, with
// the kernel 1/8, 3/4, 1/8 along each axis, as wlroots' screenshot tool does, and is sharpened
// back; at other ratios each block's middle pixel counts. `pixels` are 0xAARRGGBB, row by row, `width` x
// `height` image pixels; the result has (width / ratio) x (height / ratio).
std::vector<std::uint32_t> DevicePixelsFromEnlarged(std::span<const std::uint32_t> pixels, int width, int height,
                                                    int ratio);

// Where the loupe's top-left corner goes: `gap` pixels below and right of the hot spot, on the
// other side of it where the loupe would leave the monitor, and always fully on the monitor.
DevicePoint LoupePosition(DevicePoint hotSpot, int width, int height, DeviceRect monitor, int gap);

// Black or white, whichever stands out more against a colour.
colour::LongColor ContrastingColor(colour::LongColor color);

// The keys the pick understands, and what each does.
enum class PickKey {
    Left, Right, Up, Down, Enter, Space, Escape,
    ZoomIn, ZoomOut, Aperture1, Aperture3, Aperture5, Aperture7,
    Other
};
struct KeyAction {
    enum Kind { None, Nudge, Pick, Cancel, Zoom, Aperture };
    Kind kind = None;
    int dx = 0; // Nudge: the move; Zoom: steps in (+) or out (-); Aperture: its side
    int dy = 0;
    friend bool operator==(KeyAction, KeyAction) = default;
};
// Arrows nudge the hot spot by one device pixel, ten with Shift; Enter and Space pick; Escape
// cancels; + and - zoom the loupe in and out; 1, 3, 5 and 7 choose the aperture.
KeyAction ActionForKey(PickKey key, bool shift);
// The key of an X keysym (main keyboard and keypad; "=" zooms in as "+" on its key does).
PickKey PickKeyFromKeysym(std::uint32_t keysym);

// The colour of a raw pixel value of a true-colour visual with the given channel masks; each
// channel is widened or narrowed to 8 bits.
colour::LongColor ColorFromPixel(std::uint32_t value, std::uint32_t redMask, std::uint32_t greenMask,
                                 std::uint32_t blueMask);

} // namespace screenpick
