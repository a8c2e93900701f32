#pragma once

#include "colour/longcolor.h"
#include "desktopcopy.h"
#include "pickmaths.h"

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWindow;

namespace screenpick {

class Loupe;
class PickWindow;
class X11Input;

// One pick of a colour from anywhere on the desktop, with or without a main window. start()
// copies every monitor at one instant (under the busy pointer), covers each monitor with a
// pick window showing its copy and shows a loupe beside the pointer. Every move reports the
// colour of the copied device pixel under the pointer's hot spot (hovered); any mouse button,
// Enter or Space picks it (picked); Escape, or the window system closing a pick window,
// cancels (cancelled). Arrow keys move the pointer by one device pixel, ten with Shift. A copy
// that fails opens nothing and reports why (failed). The pick windows and the copy go when
// the pick ends.
class ScreenPick : public QObject {
    Q_OBJECT
public:
    explicit ScreenPick(QObject *parent = nullptr);
    ~ScreenPick() override;

    // How the desktop is copied; CopyDesktop unless set.
    void setCopyMethod(CopyMethod method);
    // The pointer shown over the pick windows.
    void setPointer(const QCursor &pointer);
    // A window kept in front of the pick windows, brought back whenever one of them becomes
    // active (the main window); none by default.
    void setFrontWindow(QWindow *window);

    void start();
    // Ends an open pick as Escape does.
    void cancel();
    // Picks the pixel under the pointer, as a click does.
    void pickAtPointer();
    // Moves the pointer by whole device pixels, as the arrow keys do.
    void movePointerBy(int dx, int dy);

    bool isOpen() const { return !m_windows.isEmpty(); }
    // How the open pick's copy was made ("x11" or "qt"), empty while closed.
    QString copyMethodUsed() const;
    // The pointer's hot spot in device pixels of the desktop.
    DevicePoint pointerPosition() const;

signals:
    void hovered(colour::LongColor color);
    void picked(colour::LongColor color);
    void cancelled();
    void failed(const QString &reason);

private:
    void openWindows();
    void takeKeyboard(int triesLeft);
    void showAtPointer();
    void followPointer();
    void handleKey(PickKey key, bool shift);
    void close();
    const Monitor *monitorAt(DevicePoint point) const;

    CopyMethod m_copyMethod;
    QCursor m_pointer;
    QPointer<QWindow> m_frontWindow;
    QList<Monitor> m_monitors;
    std::unique_ptr<DesktopCopy> m_copy;
    QList<PickWindow *> m_windows;
    std::unique_ptr<Loupe> m_loupe;
    std::unique_ptr<X11Input> m_x11;
    // Qt reports moves in logical pixels and drops those that stay on one; the server's
    // pointer is watched too, so that every device pixel shows.
    QTimer m_follow;
    DevicePoint m_shownAt{-1, -1};
};

} // namespace screenpick
