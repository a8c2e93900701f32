// The portable copy: QScreen::grabWindow of each monitor, held in the program and painted by
// the pick windows themselves.

#include "desktopcopy.h"
#include "pickwindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace screenpick {

namespace {

class QtDesktopCopy final : public DesktopCopy {
public:
    struct Part {
        const QScreen *screen;
        QRect deviceArea;
        QImage image;
    };
    explicit QtDesktopCopy(QList<Part> parts)
        : m_parts(std::move(parts))
    {
    }

    QString method() const override { return QStringLiteral("qt"); }

    void showIn(PickWindow &window, const Monitor &monitor) override
    {
        for (const Part &part : m_parts)
            if (part.screen == monitor.screen)
                window.showImage(part.image);
    }

    QImage pixels(const QRect &deviceArea) const override
    {
        QImage area(deviceArea.size(), QImage::Format_ARGB32);
        area.fill(Qt::transparent);
        QPainter painter(&area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Part &part : m_parts) {
            const QRect common = part.deviceArea & deviceArea;
            if (!common.isEmpty())
                painter.drawImage(common.topLeft() - deviceArea.topLeft(), part.image,
                                  common.translated(-part.deviceArea.topLeft()));
        }
        return area;
    }

private:
    QList<Part> m_parts;
};

} // namespace

CopyResult CopyThroughQt(const QList<Monitor> &monitors)
{
    QList<QtDesktopCopy::Part> parts;
    for (const Monitor &monitor : monitors) {
        // Window 0 is the whole monitor, copied at its size in device pixels.
        QImage image = monitor.screen ? monitor.screen->grabWindow(0).toImage() : QImage();
        if (image.isNull())
            return QCoreApplication::translate("screenpick", "This system does not let the program copy the screen.");
        image.setDevicePixelRatio(1);
        parts.append({monitor.screen, QRect(monitor.deviceArea.topLeft(), image.size()), image.convertToFormat(QImage::Format_RGB32)});
    }
    if (parts.isEmpty())
        return QCoreApplication::translate("screenpick", "There is no screen to copy.");
    return std::unique_ptr<DesktopCopy>(std::make_unique<QtDesktopCopy>(std::move(parts)));
}

} // namespace screenpick
