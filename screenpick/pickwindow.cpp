#include "pickwindow.h"

#include "loupe.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <utility>

namespace screenpick {

namespace {

PickKey PickKeyFromQt(int key)
{
    static constexpr std::pair<int, PickKey> Keys[] = {
        {Qt::Key_Left, PickKey::Left},     {Qt::Key_Right, PickKey::Right}, {Qt::Key_Up, PickKey::Up},
        {Qt::Key_Down, PickKey::Down},     {Qt::Key_Return, PickKey::Enter}, {Qt::Key_Enter, PickKey::Enter},
        {Qt::Key_Space, PickKey::Space},   {Qt::Key_Escape, PickKey::Escape},
        {Qt::Key_Plus, PickKey::ZoomIn},   {Qt::Key_Equal, PickKey::ZoomIn}, {Qt::Key_Minus, PickKey::ZoomOut},
        {Qt::Key_1, PickKey::Aperture1},   {Qt::Key_3, PickKey::Aperture3},  {Qt::Key_5, PickKey::Aperture5},
        {Qt::Key_7, PickKey::Aperture7},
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
    create();
}

PickWindow::~PickWindow() = default;

void PickWindow::showImage(const QImage &image)
{
    m_image = image;
    m_image.setDevicePixelRatio(devicePixelRatio());
    paint(QRect(QPoint(0, 0), m_image.size()));
}

void PickWindow::showLoupe(const LoupeFace &face, QPoint corner, std::optional<QPoint> crosshair)
{
    const QRect before = m_loupeArea | crosshairArea();
    m_loupe = face;
    m_loupeArea = QRect(corner, QSize(face.layout.width(), face.layout.height()));
    m_crosshair = crosshair;
    paint(before | m_loupeArea | crosshairArea());
}

void PickWindow::hideLoupe()
{
    const QRect before = m_loupeArea | crosshairArea();
    m_loupeArea = QRect();
    m_crosshair.reset();
    if (!before.isEmpty())
        paint(before);
}

// The crosshair's arms reach this far from the hot spot, in device pixels.
QRect PickWindow::crosshairArea() const
{
    if (!m_crosshair)
        return {};
    const int reach = int(std::lround(40 * std::max(devicePixelRatio(), qreal(1))));
    return QRect(*m_crosshair - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

// Paints the copy 1:1 in device pixels, and the loupe over it, where `deviceArea` changed.
void PickWindow::paint(const QRect &deviceArea)
{
    if (m_image.isNull() || !isExposed())
        return;
    if (!m_store)
        m_store = std::make_unique<QBackingStore>(this);
    const qreal scale = devicePixelRatio();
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
        painter.fillRect(dirty, Qt::black);
        painter.drawImage(QPoint(0, 0), m_image);
        painter.scale(1 / scale, 1 / scale); // from here on, device pixels
        if (m_crosshair) {
            // Four arms, white edged in black, that leave the hot spot's own pixel and its
            // neighbours in view.
            const QRect reach = crosshairArea();
            const int gap = 3 * std::max(1, int(scale));
            const QPoint at = *m_crosshair;
            const QRect arms[] = {QRect(QPoint(reach.left(), at.y()), QPoint(at.x() - gap, at.y())),
                                  QRect(QPoint(at.x() + gap, at.y()), QPoint(reach.right(), at.y())),
                                  QRect(QPoint(at.x(), reach.top()), QPoint(at.x(), at.y() - gap)),
                                  QRect(QPoint(at.x(), at.y() + gap), QPoint(at.x(), reach.bottom()))};
            for (const QRect &arm : arms)
                painter.fillRect(arm.adjusted(-1, -1, 1, 1), Qt::black);
            for (const QRect &arm : arms)
                painter.fillRect(arm, Qt::white);
        }
        if (!m_loupeArea.isEmpty()) {
            painter.translate(m_loupeArea.topLeft());
            PaintLoupe(painter, m_loupe);
        }
    }
    m_store->endPaint();
    m_store->flush(dirty);
}

DevicePoint PickWindow::deviceFromLocal(QPointF local) const
{
    const QScreen *where = screen();
    const QPoint origin = where ? where->geometry().topLeft() : QPoint();
    const qreal scale = devicePixelRatio();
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

void PickWindow::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // 120 eighths of a degree make one notch of a usual wheel.
    m_wheelEighths += event->angleDelta().y();
    const int notches = m_wheelEighths / 120;
    m_wheelEighths -= notches * 120;
    if (notches != 0)
        emit wheelTurned(notches);
}

void PickWindow::focusInEvent(QFocusEvent *event)
{
    QWindow::focusInEvent(event);
    emit activated();
}

bool PickWindow::event(QEvent *event)
{
    // A window that appears under the pointer hears of it by an enter, not a move.
    if (event->type() == QEvent::Enter)
        emit pointerMoved(deviceFromLocal(static_cast<QEnterEvent *>(event)->position()));
    if (event->type() == QEvent::Close) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QWindow::event(event);
}

} // namespace screenpick
