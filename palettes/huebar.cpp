/*
 * Gives each hue bar row's colour as six linear ramps of 42 or 43 rows, one channel moving by 6 a
 * row.
 */
#include "huebar.h"

namespace palettes {

core::Result<colour::LongColor> HueBarColor(int y)
{
    using colour::Compose;
    if (y < 0 || y >= HueBarRows)
        return core::Failure::Subscript;
    if (y <= 41)
        return Compose(255, 0, 6 * y);
    if (y == 42)
        return Compose(255, 0, 253); // the bar as drawn: one more than the ramp gives
    // The falling red ramp starts at 252 on row 43 and reaches 0 on row 85.
    if (y <= 85)
        return Compose(252 - 6 * (y - 43), 0, 255);
    if (y <= 127)
        return Compose(0, 6 * (y - 85), 255);
    if (y <= 170)
        return Compose(0, 255, 252 - 6 * (y - 128));
    if (y <= 212)
        return Compose(6 * (y - 170), 255, 0);
    return Compose(255, 252 - 6 * (y - 213), 0);
}

} // namespace palettes
