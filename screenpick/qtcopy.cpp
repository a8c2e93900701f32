// The portable copy: QScreen::grabWindow of each monitor, held in the program and painted by
// the pick windows themselves.

#include "desktopcopy.h"
#include "pickwindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "pickmaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace screenpick {

namespace {

// Holds one image per monitor in device pixels and answers reads across monitors by compositing
// those images.
class QtDesktopCopy final : public DesktopCopy {
public:
    // One monitor's copy. deviceArea places the image on the desktop in device pixels, and its
    // size always equals the image's size: CopyThroughQt takes the size from the grab, and
    // CopyFromDesktopImage pads or crops the image to the monitor's area.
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

    // Gives the window the image of each part whose screen matches the monitor's. A monitor with
    // no matching part gets no image.
    void showIn(PickWindow &window, const Monitor &monitor) override
    {
        for (const Part &part : m_parts)
            if (part.screen == monitor.screen)
                window.showImage(part.image);
    }

    QImage pixels(const QRect &deviceArea) const override
    {
        // The result has the requested size. Pixels that no part covers stay transparent, which
        // apertureColor counts as NoColor. For example, a 3×3 read at (-1,-1) beside a monitor at
        // (0,0) draws that monitor's (0,0,2,2) at (1,1), and the top row and left column stay
        // transparent.
        QImage area(deviceArea.size(), QImage::Format_ARGB32);
        area.fill(Qt::transparent);
        QPainter painter(&area);
        // Source mode writes the copy's pixels as they are, without blending them with the
        // transparent fill.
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

// Fails the whole copy, with a reason, as soon as any monitor has no screen or its grab is null.
// An empty list of monitors also fails.
CopyResult CopyThroughQt(const QList<Monitor> &monitors)
{
    QList<QtDesktopCopy::Part> parts;
    for (const Monitor &monitor : monitors) {
        // Window 0 is the whole monitor, copied at its size in device pixels.
        QImage image = monitor.screen ? monitor.screen->grabWindow(0).toImage() : QImage();
        if (image.isNull())
            return QCoreApplication::translate("screenpick", "This system does not let the program copy the screen.");
        // With a ratio of 1, the image's size and any painting count device pixels rather than
        // logical ones.
        image.setDevicePixelRatio(1);
        // The part starts at the monitor's device top-left, but its size comes from the grab, so
        // the part and its image agree even where the grab differs from monitor.deviceArea.
        parts.append({monitor.screen, QRect(monitor.deviceArea.topLeft(), image.size()), image.convertToFormat(QImage::Format_RGB32)});
    }
    if (parts.isEmpty())
        return QCoreApplication::translate("screenpick", "There is no screen to copy.");
    return std::unique_ptr<DesktopCopy>(std::make_unique<QtDesktopCopy>(std::move(parts), QStringLiteral("qt")));
}

std::unique_ptr<DesktopCopy> CopyFromDesktopImage(const QImage &desktop, const QList<Monitor> &monitors,
                                                  const QString &method)
{
    // The image covers the desktop's layout, in which each monitor takes its logical size
    // from its top-left corner, at one scale for all: the highest of the monitors'. A monitor
    // of a lower scale shows in it enlarged.
    QRect layout;
    const auto logicalArea = [](const Monitor &monitor) {
        const qreal scale = monitor.scale > 0 ? monitor.scale : 1;
        return QRect(monitor.deviceArea.topLeft(), QSize(int(std::lround(monitor.deviceArea.width() / scale)),
                                                         int(std::lround(monitor.deviceArea.height() / scale))));
    };
    for (const Monitor &monitor : monitors)
        layout |= logicalArea(monitor);
    QImage pixels = desktop.convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1);
    // Image pixels per layout unit. An empty layout, which has no monitors, gives 1.
    const double imageScale = layout.width() > 0 ? double(pixels.width()) / layout.width() : 1;
    QList<QtDesktopCopy::Part> parts;
    for (const Monitor &monitor : monitors) {
        const QRect logical = logicalArea(monitor);
        // Example: a 3840×2160 monitor at scale 2 has the logical size 1920×1080. With an image
        // 3840 wide, imageScale is 2, so the source is (0,0,3840,2160) and the ratio is 2/2 = 1,
        // and the cut is used as it is.
        const QRect source(int(std::lround((logical.x() - layout.x()) * imageScale)),
                           int(std::lround((logical.y() - layout.y()) * imageScale)),
                           int(std::lround(logical.width() * imageScale)), int(std::lround(logical.height() * imageScale)));
        QImage cut(source.size(), QImage::Format_ARGB32);
        cut.fill(Qt::transparent);
        {
            QPainter painter(&cut);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), pixels, source);
        }
        // Image pixels per device pixel of this monitor. In the same image, a 1920×1080 monitor at
        // scale 1 gives a ratio of 2, and DevicePixelsFromEnlarged reduces its 3840×2160 cut to
        // 1920×1080.
        const double ratio = imageScale / (monitor.scale > 0 ? monitor.scale : 1);
        const int whole = int(std::lround(ratio));
        QImage part;
        if (whole == 1 && std::abs(ratio - 1) < 0.01) {
            part = cut;
        } else if (whole > 1 && std::abs(ratio - whole) < 0.01) {
            // Reads the cut as row-major 32-bit pixels. ARGB32 rows are exactly width×4 bytes, so
            // width×height values cover the image.
            const std::span<const std::uint32_t> enlarged(reinterpret_cast<const std::uint32_t *>(cut.constBits()),
                                                          std::size_t(cut.width()) * std::size_t(cut.height()));
            const std::vector<std::uint32_t> device = DevicePixelsFromEnlarged(enlarged, cut.width(), cut.height(), whole);
            part = QImage(cut.width() / whole, cut.height() / whole, QImage::Format_ARGB32);
            for (int y = 0; y < part.height(); ++y)
                std::copy_n(device.data() + std::size_t(y) * std::size_t(part.width()), part.width(),
                            reinterpret_cast<std::uint32_t *>(part.scanLine(y)));
        } else {
            // A ratio that is not a whole number near 0.01 is scaled smoothly straight to the
            // monitor's device size.
            part = cut.scaled(monitor.deviceArea.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Rounding and integer division can leave the part a pixel off. Padding it with
        // transparency, or cropping it, keeps the part's image the same size as deviceArea.
        if (part.size() != monitor.deviceArea.size()) {
            QImage sized(monitor.deviceArea.size(), QImage::Format_ARGB32);
            sized.fill(Qt::transparent);
            QPainter painter(&sized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), part);
            painter.end();
            part = sized;
        }
        parts.append({monitor.screen, monitor.deviceArea, part});
    }
    return std::make_unique<QtDesktopCopy>(std::move(parts), method);
}

} // namespace screenpick
