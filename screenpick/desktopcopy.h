#pragma once

#include "colour/longcolor.h"
#include "core/result.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QScreen;

namespace screenpick {

class PickWindow;

// One monitor as the pick sees it: its Qt screen, its area in device pixels of the desktop
// (the X root window's coordinates) and its scale factor.
struct Monitor {
    QScreen *screen = nullptr;
    QRect deviceArea;
    qreal scale = 1;
};

// Every monitor of the desktop, the primary first.
QList<Monitor> DesktopMonitors();

// A still copy of every monitor, taken at one instant. Pick windows show it; colours are read
// back from it a few pixels at a time.
class DesktopCopy {
public:
    virtual ~DesktopCopy() = default;
    DesktopCopy() = default;
    DesktopCopy(const DesktopCopy &) = delete;
    DesktopCopy &operator=(const DesktopCopy &) = delete;

    // How the copy was made: "x11" (kept on the X server), "qt" (QScreen::grabWindow) or
    // "portal" (the desktop portal's screenshot).
    virtual QString method() const = 0;
    // Makes a pick window over one of the copied monitors show that monitor's copy 1:1.
    virtual void showIn(PickWindow &window, const Monitor &monitor) = 0;
    // The copy's pixels in an area of device pixels; transparent where no monitor was copied.
    virtual QImage pixels(const QRect &deviceArea) const = 0;

    // The colour of one copied device pixel, NoColor outside the copy.
    colour::LongColor colorAt(QPoint devicePoint) const;
};

using CopyResult = core::Result<std::unique_ptr<DesktopCopy>, QString>;
// A way to copy the given monitors; the error is a sentence for the user.
using CopyMethod = std::function<CopyResult(const QList<Monitor> &monitors)>;

// The copy kept on the X server: one server-side pixmap per monitor, filled from the root
// window while the server is grabbed. Fails where there is no X11 connection or the server
// refuses.
CopyResult CopyOnXServer(const QList<Monitor> &monitors);
// The portable copy through QScreen::grabWindow, held in the program.
CopyResult CopyThroughQt(const QList<Monitor> &monitors);
// A copy held in the program, cut per monitor from one image of the whole desktop in device
// pixels (the desktop portal's screenshot); where the image does not reach, nothing is copied.
std::unique_ptr<DesktopCopy> CopyFromDesktopImage(const QImage &desktop, const QList<Monitor> &monitors,
                                                  const QString &method);
// The X server's copy where it works, Qt's otherwise. The environment variable
// ZORBEL_SCREEN_COPY=qt makes it take Qt's copy always.
CopyResult CopyDesktop(const QList<Monitor> &monitors);

} // namespace screenpick
