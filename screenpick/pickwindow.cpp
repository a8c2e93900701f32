/*
 * Shows a copy of one monitor in a frameless tool window of that monitor's size, and turns its
 * input into desktop device points and PickKeys for whoever opened it. showImage, showLoupe and
 * hideLoupe store what to show and repaint only the device area that changed. paint draws through
 * a backing store made on the first paint: first the copy, then the loupe in device pixels.
 * Nothing is painted until there is an image and the window is exposed, when exposeEvent repaints
 * the whole copy. A close request becomes a signal instead of closing the window.
 */
#include "pickwindow.h"

#include "loupe.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <utility>

namespace screenpick {

namespace {

PickKey PickKeyFromQt(int key)
{
    // Only arrows, Return, Enter, Space and Escape are mapped; every other key, zoom and aperture
    // keys included, reaches keyPressed as Other.
    static constexpr std::pair<int, PickKey> Keys[] = {
        {Qt::Key_Left, PickKey::Left},     {Qt::Key_Right, PickKey::Right}, {Qt::Key_Up, PickKey::Up},
        {Qt::Key_Down, PickKey::Down},     {Qt::Key_Return, PickKey::Enter}, {Qt::Key_Enter, PickKey::Enter},
        {Qt::Key_Space, PickKey::Space},   {Qt::Key_Escape, PickKey::Escape},
    };
    for (const auto &[qtKey, pickKey] : Keys)
        if (qtKey == key)
            return pickKey;
    return PickKey::Other;
}

} // namespace

PickWindow::PickWindow(QScreen *screen, const QCursor &pointer)
{
    setObjectName(QStringLiteral("frmScreen"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint); // a tool window stays out of the task bar
    setScreen(screen);
    setGeometry(screen->geometry());
    setCursor(pointer);
    // create() makes the platform window now, before it is shown.
    create();
}

PickWindow::~PickWindow() = default;

void PickWindow::showImage(const QImage &image)
{
    m_image = image;
    // With the window's ratio set, drawing at (0, 0) puts each image pixel on one device pixel: a
    // 3840 × 2160 image at ratio 2 covers 1920 × 1080 logical pixels.
    m_image.setDevicePixelRatio(devicePixelRatio());
    paint(QRect(QPoint(0, 0), m_image.size()));
}

void PickWindow::showLoupe(const QImage &cells, DevicePoint hotSpot, const LoupeLayout &layout, QPoint corner,
                           const QStringList &colourLines)
{
    const QRect before = m_loupeArea;
    m_loupeCells = cells;
    m_loupeHotSpot = hotSpot;
    m_loupeLines = colourLines;
    m_loupeLayout = layout;
    m_loupeArea = QRect(corner, QSize(layout.width(), layout.height()));
    // The union repaints the old place too, so a moved loupe leaves no trace behind.
    paint(before | m_loupeArea);
}

void PickWindow::hideLoupe()
{
    const QRect before = m_loupeArea;
    m_loupeArea = QRect();
    if (!before.isEmpty())
        paint(before);
}

// Paints the copy 1:1 in device pixels, and the loupe over it, where `deviceArea` changed.
void PickWindow::paint(const QRect &deviceArea)
{
    // Before the first exposure nothing is drawn; exposeEvent later repaints the whole copy.
    if (m_image.isNull() || !isExposed())
        return;
    if (!m_store)
        m_store = std::make_unique<QBackingStore>(this);
    const qreal scale = devicePixelRatio();
    // Example for the dirty rectangle below: device pixels 101 to 200 at scale 2 give logical
    // pixels floor(101 / 2) = 50 to ceil(201 / 2) − 1 = 100, every logical pixel that touches
    // them. QRect's inclusive right() is why 1 is added and later taken off.
    const QRect all(QPoint(0, 0), size());
    // The logical pixels that hold the changed device pixels.
    const QRect dirty = QRect(QPoint(int(std::floor(deviceArea.left() / scale)), int(std::floor(deviceArea.top() / scale))),
                              QPoint(int(std::ceil((deviceArea.right() + 1) / scale)), int(std::ceil((deviceArea.bottom() + 1) / scale))))
                            .adjusted(0, 0, -1, -1)
                        & all;
    if (m_store->size() != size())
        m_store->resize(size());
    m_store->beginPaint(dirty);
    {
        QPainter painter(m_store->paintDevice());
        painter.setClipRect(dirty);
        // Black shows wherever the copy does not reach.
        painter.fillRect(dirty, Qt::black);
        painter.drawImage(QPoint(0, 0), m_image);
        if (!m_loupeArea.isEmpty()) {
            painter.scale(1 / scale, 1 / scale); // from here on, device pixels
            // Applied after the scale, so the offset is in device pixels.
            painter.translate(m_loupeArea.topLeft());
            PaintLoupe(painter, m_loupeCells, m_loupeHotSpot, m_loupeLayout, m_loupeLines);
        }
    }
    m_store->endPaint();
    // Only the changed area is sent to the screen.
    m_store->flush(dirty);
}

DevicePoint PickWindow::deviceFromLocal(QPointF local) const
{
    const QScreen *where = screen();
    const QPoint origin = where ? where->geometry().topLeft() : QPoint();
    const qreal scale = devicePixelRatio();
    // Example: a monitor at (1920, 0) at ratio 2 with local point (10.5, 3) gives logical x
    // 1930.5, device x 1920 + floor(21) = 1941, and device y 6; without a screen the origin is (0,
    // 0).
    return {DeviceFromLogical(origin.x() + local.x(), origin.x(), scale), DeviceFromLogical(origin.y() + local.y(), origin.y(), scale)};
}

void PickWindow::exposeEvent(QExposeEvent *)
{
    paint(QRect(QPoint(0, 0), m_image.size()));
}

void PickWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit pointerMoved(deviceFromLocal(event->position()));
}

void PickWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(deviceFromLocal(event->position()));
}

void PickWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    emit keyPressed(PickKeyFromQt(event->key()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void PickWindow::focusInEvent(QFocusEvent *event)
{
    QWindow::focusInEvent(event);
    emit activated();
}

bool PickWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // The close is ignored so the window stays open; closeRequested leaves the decision to the
        // opener.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QWindow::event(event);
}

} // namespace screenpick
