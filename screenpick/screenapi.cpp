#include "screenapi.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace screenpick {

QImage CaptureScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // Window 0 is the whole desktop; the grab is one copy taken at once.
    const QPixmap grab = screen->grabWindow(0);
    return grab.toImage();
}

} // namespace screenpick
