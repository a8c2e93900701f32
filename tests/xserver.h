#pragma once

// Real input and real pixels of the X server the test runs on, in device pixels: the pointer
// warped and buttons and keys pressed as a user's devices would (XTEST), so that grabs,
// stacking and the server's own pointer position all take part.

#include "screenpick/x11connection.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <xcb/xtest.h>

#include <cstdlib>
#include <initializer_list>

namespace xserver {

inline screenpick::X11Connection Connection()
{
    const screenpick::X11Connection x11 = screenpick::QtX11Connection();
    if (!x11)
        qFatal("The test needs an X server");
    return x11;
}

// Waits until the server has handled every request sent so far.
inline void Sync()
{
    const auto x11 = Connection();
    std::free(xcb_get_input_focus_reply(x11.connection, xcb_get_input_focus(x11.connection), nullptr));
}

inline void WarpPointer(QPoint device)
{
    const auto x11 = Connection();
    xcb_warp_pointer(x11.connection, XCB_NONE, x11.screen->root, 0, 0, 0, 0, std::int16_t(device.x()),
                     std::int16_t(device.y()));
    Sync();
}

inline QPoint Pointer()
{
    const auto x11 = Connection();
    QPoint position(-1, -1);
    if (auto *reply = xcb_query_pointer_reply(x11.connection, xcb_query_pointer(x11.connection, x11.screen->root), nullptr)) {
        position = QPoint(reply->root_x, reply->root_y);
        std::free(reply);
    }
    return position;
}

inline xcb_keycode_t Keycode(xcb_keysym_t keysym)
{
    const auto x11 = Connection();
    const xcb_setup_t *setup = xcb_get_setup(x11.connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_keycode_t found = 0;
    if (auto *mapping = xcb_get_keyboard_mapping_reply(
            x11.connection, xcb_get_keyboard_mapping(x11.connection, setup->min_keycode, std::uint8_t(count)), nullptr)) {
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count * mapping->keysyms_per_keycode && !found; ++i)
            if (keysyms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        std::free(mapping);
    }
    if (!found)
        qFatal("No key for keysym 0x%x", keysym);
    return found;
}

inline void Fake(std::uint8_t type, std::uint8_t detail)
{
    const auto x11 = Connection();
    xcb_test_fake_input(x11.connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// Keysyms of the keys the tests press.
enum Keysym : xcb_keysym_t {
    Shift = 0xffe1,
    Control = 0xffe3,
    Alt = 0xffe9,
    Left = 0xff51,
    Up = 0xff52,
    Right = 0xff53,
    Down = 0xff54,
    Return = 0xff0d,
    KeypadEnter = 0xff8d,
    Space = 0x20,
    Escape = 0xff1b,
};

// Presses and releases a key while the given modifier keys are held.
inline void TypeKey(xcb_keysym_t keysym, std::initializer_list<xcb_keysym_t> held = {})
{
    for (const xcb_keysym_t modifier : held)
        Fake(XCB_KEY_PRESS, Keycode(modifier));
    Fake(XCB_KEY_PRESS, Keycode(keysym));
    Fake(XCB_KEY_RELEASE, Keycode(keysym));
    for (const xcb_keysym_t modifier : held)
        Fake(XCB_KEY_RELEASE, Keycode(modifier));
    Sync();
}

// Clicks button 1 (left), 2 (middle) or 3 (right) where the pointer is.
inline void ClickButton(int button, std::initializer_list<xcb_keysym_t> held = {})
{
    for (const xcb_keysym_t modifier : held)
        Fake(XCB_KEY_PRESS, Keycode(modifier));
    Fake(XCB_BUTTON_PRESS, std::uint8_t(button));
    Fake(XCB_BUTTON_RELEASE, std::uint8_t(button));
    for (const xcb_keysym_t modifier : held)
        Fake(XCB_KEY_RELEASE, Keycode(modifier));
    Sync();
}

// What the screen shows in an area of device pixels (24-bit true colour, as Xvfb runs it).
inline QImage ScreenImage(const QRect &area)
{
    const auto x11 = Connection();
    QImage image;
    if (auto *reply = xcb_get_image_reply(
            x11.connection,
            xcb_get_image(x11.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x11.screen->root, std::int16_t(area.x()),
                          std::int16_t(area.y()), std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
            nullptr)) {
        const QImage view(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
                          QImage::Format_RGB32);
        image = view.copy();
        std::free(reply);
    }
    return image;
}

// A window's place on the screen in device pixels.
inline QRect DeviceGeometry(quintptr window)
{
    const auto x11 = Connection();
    QRect area;
    auto *geometry = xcb_get_geometry_reply(x11.connection, xcb_get_geometry(x11.connection, xcb_window_t(window)), nullptr);
    auto *place = xcb_translate_coordinates_reply(
        x11.connection, xcb_translate_coordinates(x11.connection, xcb_window_t(window), x11.screen->root, 0, 0), nullptr);
    if (geometry && place)
        area = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    else
        qWarning("No geometry for window 0x%x", unsigned(window));
    std::free(geometry);
    std::free(place);
    return area;
}

} // namespace xserver
