#pragma once

#include <string_view>

namespace screenpick {

// What the program knows about the desktop session it runs in.
struct SessionFacts {
    std::string_view qtPlatform;     // the Qt platform plugin's name: "xcb", "wayland", ...
    std::string_view sessionType;    // XDG_SESSION_TYPE, empty when unset
    std::string_view waylandDisplay; // WAYLAND_DISPLAY, empty when unset
};

// Whether copies of the screen must come through the desktop portal. A Wayland client cannot
// read the screen at all, and an X11 client under Xwayland reads only black, so both ask the
// portal; a plain X11 session (or any other platform) reads the screen itself.
bool NeedsPortal(const SessionFacts &facts);

} // namespace screenpick
