#pragma once

#include "core/result.h"
#include "pickmaths.h"
#include "x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QString>

namespace screenpick {

// The pointer and the keyboard straight from the X server, in device pixels: where the
// pointer is, moving it by whole device pixels, and the keyboard taken by a window so that
// its keys reach the pick whichever window Qt thinks has the focus.
class X11Input : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Input(X11Connection x11);
    ~X11Input() override;

    DevicePoint pointer() const;
    // The top-level window under the pointer, 0 for none.
    quintptr windowUnderPointer() const;
    void movePointerBy(int dx, int dy);

    // Sends every key to `window` until released (or until this object goes).
    core::Status<QString> grabKeyboard(quintptr window);
    void releaseKeyboard();
    bool hasKeyboard() const { return m_grabWindow != 0; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void keyPressed(screenpick::PickKey key, bool shift);

private:
    std::uint32_t keysymOf(std::uint8_t keycode) const;

    X11Connection m_x11;
    xcb_window_t m_grabWindow = 0;
    bool m_ungrabPending = false; // the focus events of a released grab are still on their way
    std::uint8_t m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    QList<std::uint32_t> m_keysyms;
};

} // namespace screenpick
