#pragma once

#include <QImage>

namespace screenpick {

// One copy of the whole primary screen, taken at one instant, at the screen's size in device
// pixels: the pixel at (x, y) is what the screen showed there. A null image when the platform
// cannot copy the screen (for example a Wayland session).
QImage CaptureScreen();

} // namespace screenpick
