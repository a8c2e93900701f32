#pragma once

#include <functional>
#include <string>

namespace app {

// The environment variables that decide whether Qt can open a window.
struct DisplayEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string platform;       // QT_QPA_PLATFORM, empty when unset
};

// Whether a display server answers a connection, asked by the name the environment gives it:
// X11 by DISPLAY, Wayland by WAYLAND_DISPLAY (empty for Wayland's own default, "wayland-0").
struct DisplayServers {
    std::function<bool(const std::string &display)> x11;
    std::function<bool(const std::string &waylandDisplay)> wayland;
};

// How Qt is to be started, where it can show windows at all.
struct DisplayChoice {
    bool available = false;
    // The platform to put in QT_QPA_PLATFORM before Qt starts, empty to leave Qt's own choice.
    std::string platform;
};

// Chooses the platform so that Qt does not end the program for a display that does not answer.
// With QT_QPA_PLATFORM set (several platforms separated by ";", each with options after a ":"),
// one of them must work: xcb where the X server answers, wayland* where the compositor does, any
// other (offscreen, minimal, eglfs ...) always. Unset, Qt picks X11 or Wayland by itself; where
// only one of the two given by DISPLAY and WAYLAND_DISPLAY answers, that one is chosen.
DisplayChoice ChooseDisplay(const DisplayEnvironment &environment, const DisplayServers &servers);

} // namespace app
