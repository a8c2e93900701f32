#pragma once

#include "colour/longcolor.h"
#include "desktopcopy.h"
#include "pickcolourspace.h"
#include "pickmaths.h"
#include "toolkit/busycursor.h"

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QWindow;

namespace screenpick {

class Loupe;
class PickWindow;
class PortalScreenshot;
class X11Input;

// One pick of a colour from anywhere on the desktop, with or without a main window. start()
// copies every monitor at one instant (under the busy pointer), covers each monitor with a
// pick window showing its copy and shows a loupe beside the pointer. Every move reports the
// colour of the copied device pixel under the pointer's hot spot (hovered); any mouse button,
// Enter or Space picks it (picked); Escape, or the window system closing a pick window,
// cancels (cancelled). Arrow keys move the pointer by one device pixel, ten with Shift; where
// the pointer cannot be moved (Wayland) they move a hot spot of the pick's own, drawn as a
// crosshair, until the pointer moves again. The wheel and + and - zoom the loupe; 1, 3, 5 and
// 7 choose the aperture, the square of device pixels whose mean colour is shown and picked.
// Zoom and aperture are kept in the settings. A copy that fails opens nothing and reports why
// (failed). The pick windows and the copy go when the pick ends.
//
// Where the screen can only be copied through the desktop portal (PortalNeededHere), start()
// asks the portal and returns; the busy pointer shows until the answer comes, and the pick
// opens then, or fails. As a Wayland client cannot place or stack its windows, such a pick
// covers each monitor with a full-screen window that draws the loupe itself, and no window is
// kept in front of it.
class ScreenPick : public QObject {
    Q_OBJECT
public:
    explicit ScreenPick(QObject *parent = nullptr);
    ~ScreenPick() override;

    // How the desktop is copied. Unset (the default), the portal where it is needed, otherwise
    // CopyDesktop.
    void setCopyMethod(CopyMethod method);
    // How long to wait for the portal's answer.
    void setPortalTimeout(std::chrono::milliseconds timeout);
    // The pointer shown over the pick windows.
    void setPointer(const QCursor &pointer);
    // A window kept in front of the pick windows, brought back whenever one of them becomes
    // active (the main window); none by default.
    void setFrontWindow(QWindow *window);
    // Windows kept in front with the front window, without the keys: a tool window that follows
    // the hovered colour stays in sight.
    void setCompanionWindows(const QList<QWindow *> &windows);

    void start();
    // Ends an open pick as Escape does.
    void cancel();
    // Picks the pixel under the pointer, as a click does.
    void pickAtPointer();
    // Moves the hot spot by whole device pixels, as the arrow keys do.
    void movePointerBy(int dx, int dy);
    // Zooms the loupe in (positive) or out by steps, as the wheel and + and - do.
    void zoomBy(int steps);
    // Chooses the aperture (1, 3, 5 or 7), as the keys 1, 3, 5 and 7 do.
    void setAperture(int side);
    int zoom() const { return m_zoom; }
    int aperture() const { return m_aperture; }
    // The aperture the next picks of this run start with, whatever the settings keep
    // (the command line's --aperture); the keys still change it.
    static void SetApertureForThisRun(int side);

    bool isOpen() const { return !m_covers.empty(); }
    // Waiting for the portal's copy; the pick opens or fails once it comes.
    bool isCopying() const { return m_portal != nullptr; }
    // The pick windows cover their monitors full screen and draw the loupe.
    bool isFullScreen() const { return isOpen() && m_fullScreen; }
    // How the open pick's copy was made ("x11", "qt" or "portal"), empty while closed.
    QString copyMethodUsed() const;
    // The pointer's hot spot in device pixels of the desktop.
    DevicePoint pointerPosition() const;
    // Where the pick reads: the keyboard's own hot spot while there is one, else the pointer's.
    DevicePoint hotSpot() const;
    // The hot spot that the loupe and the live colour last showed; {-1, -1} before any.
    DevicePoint shownAt() const { return m_shownAt; }
    // Whether the keys move a hot spot of the pick's own (the pointer cannot be moved).
    bool keysMoveOwnHotSpot() const;

signals:
    void hovered(colour::LongColor color);
    void picked(colour::LongColor color);
    // Comes just before picked() where the colour picked is an sRGB value clipped to fit sRGB
    // (the monitor's `screen` colour lies outside it).
    void pickedClipped(colour::LongColor screen);
    void cancelled();
    void failed(const QString &reason);

private:
    // One monitor of an open pick, with the window that covers it.
    struct Cover {
        Monitor monitor;
        std::unique_ptr<PickWindow> window;
    };

    void copyThroughPortal();
    void portalCopied(const QImage &desktop);
    void portalFailed(const QString &reason);
    void endPortalRequest();
    void openWindows(const QList<Monitor> &monitors);
    void followPointer();
    void takeKeyboard(int triesLeft);
    void pointerSeenAt(DevicePoint at);
    void showAtHotSpot();
    void handleKey(PickKey key, bool shift);
    void close();
    const Cover *coverAt(DevicePoint point) const;
    // The mean colour of the aperture round a hot spot, from `square` (the copy's pixels
    // round it, `square.width()` wide).
    colour::LongColor apertureColor(const QImage &square) const;
    void remember(const QString &key, int value);
    void bringFrontWindowsForward();
    void stopCaretBlink();
    void restoreCaretBlink();

    CopyMethod m_copyMethod;
    QCursor m_pointer;
    QPointer<QWindow> m_frontWindow;
    QList<QPointer<QWindow>> m_companions;
    std::unique_ptr<DesktopCopy> m_copy;
    // Device values or sRGB through the monitors' profiles, decided when the pick opens.
    PickConversion m_conversion;
    // The form of the loupe's colour, the copy form when the pick opened.
    colour::Form m_textForm = colour::Form::Hex;
    std::vector<Cover> m_covers;
    std::unique_ptr<Loupe> m_loupe;
    std::unique_ptr<X11Input> m_x11;
    std::unique_ptr<PortalScreenshot> m_portal;
    std::chrono::milliseconds m_portalTimeout;
    std::optional<toolkit::BusyCursor> m_busy;
    bool m_fullScreen = false;
    // Where the pick windows last saw the pointer, for window systems the pick cannot ask.
    std::optional<DevicePoint> m_seenPointer;
    // The keyboard's own hot spot, where the pointer cannot be moved.
    std::optional<DevicePoint> m_keyHotSpot;
    DevicePoint m_shownAt{-1, -1};
    int m_zoom = DefaultZoom;
    int m_aperture = DefaultAperture;
    // The caret's flash time from before the pick, while the pick keeps it still.
    std::optional<int> m_caretFlashTime;
};

} // namespace screenpick
