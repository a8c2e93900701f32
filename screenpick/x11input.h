#pragma once

#include "core/result.h"
#include "pickmaths.h"
#include "x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QString>

namespace screenpick {

// The pointer and the keyboard straight from the X server, in device pixels: where the
// pointer is, its moves over given windows as the server reports them (every device pixel,
// where Qt reports logical ones), moving it by whole device pixels, and the keyboard taken by
// a window so that its keys reach the pick whichever window Qt thinks has the focus.
class X11Input : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Input(X11Connection x11);
    ~X11Input() override;

    DevicePoint pointer() const;
    void movePointerBy(int dx, int dy);
    // Reports the pointer's moves into and over these windows (pointerMoved); none, no more.
    void followPointerOver(const QList<QWindow *> &windows);

    // Sends every key to `window` until released (or until this object goes).
    core::Status<QString> grabKeyboard(quintptr window);
    void releaseKeyboard();
    bool hasKeyboard() const { return m_grabWindow != 0; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void keyPressed(screenpick::PickKey key, bool shift);
    void pointerMoved(screenpick::DevicePoint at);

private:
    std::uint32_t keysymOf(std::uint8_t keycode) const;
    bool filterKeys(const xcb_generic_event_t *event);
    void followMoves(const xcb_generic_event_t *event);

    X11Connection m_x11;
    xcb_window_t m_grabWindow = 0;
    bool m_ungrabPending = false; // the focus events of a released grab are still on their way
    std::uint8_t m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    QList<std::uint32_t> m_keysyms;
    QList<QPointer<QWindow>> m_followed;
    int m_inputOpcode = -1; // of the X Input extension, whose events Qt asks for
};

} // namespace screenpick
