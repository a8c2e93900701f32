/*
 * Lists the desktop's monitors, reads single pixels back from a desktop copy, and chooses how that
 * copy is made. The X-server copy is tried unless ZORBEL_SCREEN_COPY is "qt", and Qt's grab is
 * used whenever it fails. A build without XCB gets a CopyOnXServer that always fails, so it uses
 * Qt's copy.
 */
#include "desktopcopy.h"

#include "toolkit/log.h"
#include "toolkit/qtcolor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace screenpick {

QList<Monitor> DesktopMonitors()
{
    QList<Monitor> monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        // A screen keeps its top-left corner in device pixels; only its size is scaled.
        const QRect logical = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        // The size is scaled and rounded, so 1280 x 720 at scale 1.5 gives 1920 x 1080.
        const QSize size(int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale)));
        const Monitor monitor{screen, QRect(logical.topLeft(), size), scale};
        // Prepending puts the primary first wherever it stands in Qt's list.
        if (screen == primary)
            monitors.prepend(monitor);
        else
            monitors.append(monitor);
    }
    return monitors;
}

colour::LongColor DesktopCopy::colorAt(QPoint devicePoint) const
{
    const QImage pixel = pixels(QRect(devicePoint, QSize(1, 1)));
    // A transparent pixel marks an area no monitor was copied into, so it gives NoColor just as a
    // null image does.
    if (pixel.isNull() || qAlpha(pixel.pixel(0, 0)) == 0)
        return colour::NoColor;
    return toolkit::FromQColor(QColor(pixel.pixel(0, 0)));
}

CopyResult CopyDesktop(const QList<Monitor> &monitors)
{
    if (qgetenv("ZORBEL_SCREEN_COPY") == "qt")
        return CopyThroughQt(monitors);
    CopyResult onServer = CopyOnXServer(monitors);
    if (onServer)
        return onServer;
    // The fallback is logged only under the xcb platform; on other platforms it happens silently.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qCWarning(lcPicker, "Copying the screen through Qt instead: %ls", qUtf16Printable(onServer.error()));
    return CopyThroughQt(monitors);
}

} // namespace screenpick

#if !PICKER_HAVE_XCB
namespace screenpick {

CopyResult CopyOnXServer(const QList<Monitor> &)
{
    return QCoreApplication::translate("screenpick", "This program was built without X11 support.");
}

} // namespace screenpick
#endif
