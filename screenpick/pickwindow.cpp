#include "pickwindow.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace screenpick {

namespace {

PickKey PickKeyFromQt(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return PickKey::Left;
    case Qt::Key_Right:
        return PickKey::Right;
    case Qt::Key_Up:
        return PickKey::Up;
    case Qt::Key_Down:
        return PickKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PickKey::Enter;
    case Qt::Key_Space:
        return PickKey::Space;
    case Qt::Key_Escape:
        return PickKey::Escape;
    default:
        return PickKey::Other;
    }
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
    paint();
}

void PickWindow::paint()
{
    if (m_image.isNull() || !isExposed())
        return;
    if (!m_store)
        m_store = std::make_unique<QBackingStore>(this);
    const QRect all(QPoint(0, 0), size());
    m_store->resize(size());
    m_store->beginPaint(all);
    {
        QPainter painter(m_store->paintDevice());
        painter.fillRect(all, Qt::black);
        painter.drawImage(QPoint(0, 0), m_image);
    }
    m_store->endPaint();
    m_store->flush(all);
}

void PickWindow::exposeEvent(QExposeEvent *)
{
    paint();
}

void PickWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit pointerMoved();
}

void PickWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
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
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QWindow::event(event);
}

} // namespace screenpick
