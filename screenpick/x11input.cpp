#include "x11input.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xinput.h>

#include <cstdlib>

namespace screenpick {

X11Input::X11Input(X11Connection x11)
    : m_x11(x11)
{
    // The first keysym of every keycode is enough for arrows, Enter, Space and Escape; Shift
    // comes from the event's state.
    const xcb_setup_t *setup = xcb_get_setup(x11.connection);
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    if (xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            x11.connection, xcb_get_keyboard_mapping(x11.connection, m_minKeycode, std::uint8_t(count)), nullptr)) {
        m_keysymsPerKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int length = xcb_get_keyboard_mapping_keysyms_length(mapping);
        m_keysyms = QList<std::uint32_t>(keysyms, keysyms + length);
        std::free(mapping);
    }
    if (const xcb_query_extension_reply_t *input = xcb_get_extension_data(x11.connection, &xcb_input_id);
        input && input->present)
        m_inputOpcode = input->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Input::~X11Input()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    releaseKeyboard();
}

DevicePoint X11Input::pointer() const
{
    DevicePoint position;
    if (xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
            m_x11.connection, xcb_query_pointer(m_x11.connection, m_x11.screen->root), nullptr)) {
        position = {reply->root_x, reply->root_y};
        std::free(reply);
    }
    return position;
}

void X11Input::movePointerBy(int dx, int dy)
{
    xcb_warp_pointer(m_x11.connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, std::int16_t(dx), std::int16_t(dy));
    xcb_flush(m_x11.connection);
}

void X11Input::followPointerOver(const QList<QWindow *> &windows)
{
    m_followed.clear();
    for (QWindow *window : windows)
        m_followed.append(window);
}

core::Status<QString> X11Input::grabKeyboard(quintptr window)
{
    const auto grabWindow = xcb_window_t(window);
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
        m_x11.connection,
        xcb_grab_keyboard(m_x11.connection, 0, grabWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const int status = reply ? reply->status : -1;
    std::free(reply);
    if (status != XCB_GRAB_STATUS_SUCCESS)
        return QCoreApplication::translate("screenpick", "The keyboard could not be taken (grab status %1).")
            .arg(status);
    m_grabWindow = grabWindow;
    return core::Done{};
}

void X11Input::releaseKeyboard()
{
    if (!m_grabWindow)
        return;
    xcb_ungrab_keyboard(m_x11.connection, XCB_CURRENT_TIME);
    xcb_flush(m_x11.connection);
    m_grabWindow = 0;
    m_ungrabPending = true;
}

std::uint32_t X11Input::keysymOf(std::uint8_t keycode) const
{
    const qsizetype at = qsizetype(keycode - m_minKeycode) * m_keysymsPerKeycode;
    return keycode >= m_minKeycode && at < m_keysyms.size() ? m_keysyms[at] : 0;
}

bool X11Input::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (!m_followed.isEmpty())
        followMoves(event);
    return filterKeys(event);
}

// Qt asks for the X Input extension's pointer events where the server has it, and for the
// core ones otherwise; both carry the pointer's place on the root window in device pixels.
// Qt goes on to handle them as usual.
void X11Input::followMoves(const xcb_generic_event_t *event)
{
    const int type = event->response_type & 0x7f;
    xcb_window_t window = 0;
    DevicePoint at;
    if (type == XCB_MOTION_NOTIFY) {
        const auto *motion = reinterpret_cast<const xcb_motion_notify_event_t *>(event);
        window = motion->event;
        at = {motion->root_x, motion->root_y};
    } else if (type == XCB_ENTER_NOTIFY) {
        const auto *enter = reinterpret_cast<const xcb_enter_notify_event_t *>(event);
        window = enter->event;
        at = {enter->root_x, enter->root_y};
    } else if (type == XCB_GE_GENERIC && m_inputOpcode >= 0) {
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_inputOpcode)
            return;
        // Root positions are 16.16 fixed point; the pointer's hot spot is on a whole pixel.
        if (generic->event_type == XCB_INPUT_MOTION) {
            const auto *motion = reinterpret_cast<const xcb_input_motion_event_t *>(event);
            window = motion->event;
            at = {motion->root_x >> 16, motion->root_y >> 16};
        } else if (generic->event_type == XCB_INPUT_ENTER) {
            const auto *enter = reinterpret_cast<const xcb_input_enter_event_t *>(event);
            window = enter->event;
            at = {enter->root_x >> 16, enter->root_y >> 16};
        } else {
            return;
        }
    } else {
        return;
    }
    // Qt may give a window a new X window as it shows it, so the ids are taken now.
    for (const QPointer<QWindow> &followed : std::as_const(m_followed)) {
        if (followed && followed->handle() && followed->winId() == window) {
            emit pointerMoved(at);
            return;
        }
    }
}

bool X11Input::filterKeys(const xcb_generic_event_t *event)
{
    if (!m_grabWindow && !m_ungrabPending)
        return false;
    const int type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        // Taking and giving back the keyboard moves no focus: Qt must not see the grab's own
        // focus events, or it would think the main window had lost the focus.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->mode == XCB_NOTIFY_MODE_UNGRAB && type == XCB_FOCUS_IN)
            m_ungrabPending = false;
        return focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
    }
    if (!m_grabWindow || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE))
        return false;
    // Key press and release events share one layout.
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (key->event != m_grabWindow)
        return false;
    if (type == XCB_KEY_PRESS)
        emit keyPressed(PickKeyFromKeysym(keysymOf(key->detail)), (key->state & XCB_MOD_MASK_SHIFT) != 0);
    return true;
}

} // namespace screenpick
