#pragma once

#include <string>

namespace app {

// The environment variables that decide whether Qt can open a window.
struct DisplayEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string platform;       // QT_QPA_PLATFORM, empty when unset
};

// Whether one of the platforms Qt would try can show windows. X11 needs DISPLAY and Wayland
// WAYLAND_DISPLAY; platforms that draw without a window system (offscreen, minimal, eglfs,
// linuxfb, vnc ...) always can. QT_QPA_PLATFORM may list several platforms separated by ";",
// each with options after a ":"; unset, Qt chooses Wayland or X11 from the session.
bool DisplayAvailable(const DisplayEnvironment &environment);

} // namespace app
