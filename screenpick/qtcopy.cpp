// The portable copy: QScreen::grabWindow of each monitor, held in the program and painted by
// the pick windows themselves.

#include "desktopcopy.h"
#include "pickwindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace screenpick {

namespace {

class QtDesktopCopy final : public DesktopCopy {
public:
    struct Part {
        const QScreen *screen;
        QRect deviceArea;
        QImage image;
    };
    QtDesktopCopy(QList<Part> parts, QString method)
        : m_parts(std::move(parts))
        , m_method(std::move(method))
    {
    }

    QString method() const override { return m_method; }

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
    QString m_method;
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
    return std::unique_ptr<DesktopCopy>(std::make_unique<QtDesktopCopy>(std::move(parts), QStringLiteral("qt")));
}

std::unique_ptr<DesktopCopy> CopyFromDesktopImage(const QImage &desktop, const QList<Monitor> &monitors,
                                                  const QString &method)
{
    // The image starts at the desktop's top-left corner.
    QPoint origin;
    if (!monitors.isEmpty()) {
        origin = monitors.first().deviceArea.topLeft();
        for (const Monitor &monitor : monitors)
            origin = QPoint(std::min(origin.x(), monitor.deviceArea.x()), std::min(origin.y(), monitor.deviceArea.y()));
    }
    const QImage pixels = desktop.convertToFormat(QImage::Format_ARGB32);
    QList<QtDesktopCopy::Part> parts;
    for (const Monitor &monitor : monitors) {
        QImage part(monitor.deviceArea.size(), QImage::Format_ARGB32);
        part.fill(Qt::transparent);
        QPainter painter(&part);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QPoint from = monitor.deviceArea.topLeft() - origin;
        QImage unscaled = pixels;
        unscaled.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), unscaled, QRect(from, monitor.deviceArea.size()));
        painter.end();
        parts.append({monitor.screen, monitor.deviceArea, part});
    }
    return std::make_unique<QtDesktopCopy>(std::move(parts), method);
}

} // namespace screenpick
