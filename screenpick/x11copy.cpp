// The copy kept on the X server: each monitor copied from the root window into a pixmap of
// the server, which the server itself paints as the pick window's background. The program
// holds no image of the screen; it reads back only the few pixels it shows.

#include "desktopcopy.h"
#include "pickmaths.h"
#include "pickwindow.h"
#include "x11connection.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace screenpick {

namespace {

// Builds the message for a refused request. `what` is translated in the same context as the
// sentence, and a missing error reports code 0.
QString Refused(const char *what, const xcb_generic_error_t *error)
{
    return QCoreApplication::translate("screenpick", "The X server could not %1 (X error %2).")
        .arg(QCoreApplication::translate("screenpick", what))
        .arg(error ? int(error->error_code) : 0);
}

// How the server lays out the pixels of a depth: bits per pixel, row padding and channel
// masks of the root window's visual.
struct PixelFormat {
    // Bits per pixel of the pixmap format whose depth is the root depth. readInto reads each pixel
    // as this many whole bytes.
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    // The server's image byte order: true when the most significant byte of a pixel comes first.
    bool mostSignificantFirst = false;
    std::uint32_t red = 0, green = 0, blue = 0;
};

// Reads the pixel layout from the connection setup; if several pixmap formats match the root
// depth, the last one wins. Anything other than 16, 24 or 32 bits per pixel is refused, and so is
// a root visual that is not TrueColor, because its masks stay 0.
core::Result<PixelFormat, QString> RootPixelFormat(const X11Connection &x11)
{
    const xcb_setup_t *setup = xcb_get_setup(x11.connection);
    PixelFormat format;
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == x11.screen->root_depth) {
            format.bitsPerPixel = it.data->bits_per_pixel;
            format.scanlinePad = it.data->scanline_pad;
        }
    for (auto depths = xcb_screen_allowed_depths_iterator(x11.screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == x11.screen->root_visual
                && visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                format.red = visuals.data->red_mask;
                format.green = visuals.data->green_mask;
                format.blue = visuals.data->blue_mask;
            }
    const bool readable = (format.bitsPerPixel == 16 || format.bitsPerPixel == 24 || format.bitsPerPixel == 32)
                          && format.red && format.green && format.blue;
    if (!readable)
        return QCoreApplication::translate("screenpick", "The screen's colour format (depth %1) is not supported.")
            .arg(x11.screen->root_depth);
    return format;
}

// m_parts is empty until copy succeeds, so showIn and pixels do nothing before then.
class X11DesktopCopy final : public DesktopCopy {
public:
    // One monitor's copy: the screen that showIn matches, its area in root-window device pixels,
    // and the pixmap that holds it.
    struct Part {
        const QScreen *screen;
        QRect deviceArea;
        xcb_pixmap_t pixmap;
    };
    X11DesktopCopy(X11Connection x11, PixelFormat format)
        : m_x11(x11)
        , m_format(format)
    {
    }
    ~X11DesktopCopy() override
    {
        // m_parts holds only pixmaps the server made. The flush sends the frees, which expect no
        // reply.
        for (const Part &part : m_parts)
            xcb_free_pixmap(m_x11.connection, part.pixmap);
        xcb_flush(m_x11.connection);
    }

    core::Status<QString> copy(const QList<Monitor> &monitors);

    QString method() const override { return QStringLiteral("x11"); }

    // Makes the matching monitor's copy the window's background. A monitor with no part leaves the
    // window as it is.
    void showIn(PickWindow &window, const Monitor &monitor) override
    {
        for (const Part &part : m_parts) {
            if (part.screen != monitor.screen)
                continue;
            const auto id = xcb_window_t(window.winId());
            xcb_change_window_attributes(m_x11.connection, id, XCB_CW_BACK_PIXMAP, &part.pixmap);
            // Width and height 0 clear to the window's edges, so the server repaints the whole
            // window with the new background.
            xcb_clear_area(m_x11.connection, 0, id, 0, 0, 0, 0);
            xcb_flush(m_x11.connection);
        }
    }

    QImage pixels(const QRect &deviceArea) const override;

private:
    void readInto(QImage &area, const QRect &deviceArea, const Part &part) const;

    X11Connection m_x11;
    PixelFormat m_format;
    QList<Part> m_parts;
};

// Queues a GC, then a pixmap and a copy for each monitor, all as checked requests. It checks them
// only afterwards, so nothing waits on the server while the copies are queued.
core::Status<QString> X11DesktopCopy::copy(const QList<Monitor> &monitors)
{
    xcb_connection_t *c = m_x11.connection;
    const xcb_window_t root = m_x11.screen->root;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // Without IncludeInferiors, the areas covered by child windows would be clipped out of a copy
    // from the root.
    const std::uint32_t includeInferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
    const xcb_void_cookie_t gcMade = xcb_create_gc_checked(c, gc, root, XCB_GC_SUBWINDOW_MODE, &includeInferiors);
    QList<xcb_void_cookie_t> made;
    QList<xcb_void_cookie_t> copied;
    // With the server grabbed no other client draws between the copies: one instant for all.
    xcb_grab_server(c);
    for (const Monitor &monitor : monitors) {
        const QRect area = monitor.deviceArea;
        const Part part{monitor.screen, area, xcb_generate_id(c)};
        made.append(xcb_create_pixmap_checked(c, m_x11.screen->root_depth, part.pixmap, root,
                                              std::uint16_t(area.width()), std::uint16_t(area.height())));
        copied.append(xcb_copy_area_checked(c, root, part.pixmap, gc, std::int16_t(area.x()), std::int16_t(area.y()),
                                            0, 0, std::uint16_t(area.width()), std::uint16_t(area.height())));
        m_parts.append(part);
    }
    // Nothing waits for a reply while the server is grabbed; the checks below are the first waits.
    xcb_ungrab_server(c);
    xcb_free_gc(c, gc);
    xcb_generic_error_t *error = xcb_request_check(c, gcMade);
    // Keeps the first error for the message and frees each later one, so only one error is left to
    // free below.
    const auto keepFirst = [&error](xcb_generic_error_t *next) {
        if (!error)
            error = next;
        else
            std::free(next);
    };
    QList<Part> parts;
    // A pixmap that was made stays in the list even if its copy failed, so the destructor frees
    // it. For example, with two monitors whose second pixmap was refused, only the first remains.
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        if (xcb_generic_error_t *notMade = xcb_request_check(c, made[i]))
            keepFirst(notMade);
        else
            parts.append(m_parts[i]); // made, so it must be freed
        if (xcb_generic_error_t *notCopied = xcb_request_check(c, copied[i]))
            keepFirst(notCopied);
    }
    m_parts = parts;
    if (error) {
        const QString reason = Refused(QT_TRANSLATE_NOOP("screenpick", "copy the screen"), error);
        std::free(error);
        return reason;
    }
    return core::Done{};
}

// Device pixels outside every monitor stay transparent; each part fills only its overlap with the
// area.
QImage X11DesktopCopy::pixels(const QRect &deviceArea) const
{
    QImage area(deviceArea.size(), QImage::Format_ARGB32);
    area.fill(Qt::transparent);
    for (const Part &part : m_parts)
        readInto(area, deviceArea, part);
    return area;
}

void X11DesktopCopy::readInto(QImage &area, const QRect &deviceArea, const Part &part) const
{
    const QRect common = part.deviceArea & deviceArea;
    if (common.isEmpty())
        return;
    // Offset of the overlap within the pixmap. A part at (1920,0) asked for (1910,10) 20x20
    // overlaps at (1920,10) 10x20 and is read from (0,10).
    const QPoint from = common.topLeft() - part.deviceArea.topLeft();
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        m_x11.connection,
        xcb_get_image(m_x11.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, part.pixmap, std::int16_t(from.x()),
                      std::int16_t(from.y()), std::uint16_t(common.width()), std::uint16_t(common.height()), ~0u),
        nullptr);
    if (!reply)
        return;
    const std::uint8_t *data = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    const int bytes = m_format.bitsPerPixel / 8;
    const int pad = m_format.scanlinePad;
    // Row length in bytes, padded to the scanline pad: 3 pixels of 24 bits with a pad of 32 give
    // (72+31)/32*32/8 = 12 bytes.
    const int stride = (common.width() * m_format.bitsPerPixel + pad - 1) / pad * pad / 8;
    for (int row = 0; row < common.height(); ++row) {
        for (int column = 0; column < common.width(); ++column) {
            const int at = row * stride + column * bytes;
            if (at + bytes > length)
                break;
            std::uint32_t value = 0;
            for (int i = 0; i < bytes; ++i) {
                // Assembles the pixel's bytes in the server's byte order, so the channel masks
                // apply to the right bits.
                const int shift = m_format.mostSignificantFirst ? 8 * (bytes - 1 - i) : 8 * i;
                value |= std::uint32_t(data[at + i]) << shift;
            }
            const colour::LongColor color = ColorFromPixel(value, m_format.red, m_format.green, m_format.blue);
            area.setPixel(common.x() - deviceArea.x() + column, common.y() - deviceArea.y() + row,
                          qRgb(colour::RedOf(color), colour::GreenOf(color), colour::BlueOf(color)));
        }
    }
    std::free(reply);
}

} // namespace

// Checks, in order, for an X connection, for any monitor and for a readable pixel format. If the
// copy then fails, the object is destroyed and frees the pixmaps it made.
CopyResult CopyOnXServer(const QList<Monitor> &monitors)
{
    const X11Connection x11 = QtX11Connection();
    if (!x11)
        return QCoreApplication::translate("screenpick", "The program does not run on an X server.");
    if (monitors.isEmpty())
        return QCoreApplication::translate("screenpick", "There is no screen to copy.");
    auto format = RootPixelFormat(x11);
    if (!format)
        return format.error();
    auto copy = std::make_unique<X11DesktopCopy>(x11, *format);
    if (auto copied = copy->copy(monitors); !copied)
        return copied.error();
    return std::unique_ptr<DesktopCopy>(std::move(copy));
}

} // namespace screenpick
