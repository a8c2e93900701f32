/*
 * Gets Qt's own XCB connection and the first screen of its setup, or an empty X11Connection when
 * none is usable.
 */
#include "x11connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace screenpick {

X11Connection QtX11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // A connection in an error state counts as no connection.
    if (!connection || xcb_connection_has_error(connection))
        return {};
    return {connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data};
}

} // namespace screenpick
