#pragma once

#include <xcb/xcb.h>

namespace screenpick {

// Qt's own connection to the X server and its first screen; null where the program does not
// run on X11.
struct X11Connection {
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;

    explicit operator bool() const { return connection && screen; }
};
X11Connection QtX11Connection();

} // namespace screenpick
