#include "frmscreen.h"

#include "toolkit/colorlabel.h"
#include "toolkit/qtcolor.h"

#include <QMouseEvent>
#include <QPainter>

frmScreen::frmScreen(const QImage &screenCopy, const QCursor &pointer, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) // a tool window stays out of the task bar
    , m_copy(screenCopy)
{
    setObjectName(QStringLiteral("frmScreen"));
    // However it closes, by a pick or by the window system, the window and its copy go.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(pointer);
    setMouseTracking(true);
}

colour::LongColor frmScreen::colorAt(QPointF position) const
{
    // The copy holds device pixels; positions come in logical pixels.
    const QPoint pixel = (position * m_copy.devicePixelRatio()).toPoint();
    if (position.x() < 0 || position.y() < 0 || !m_copy.rect().contains(pixel))
        return colour::NoColor;
    return toolkit::FromQColor(QColor(m_copy.pixel(pixel)));
}

void frmScreen::showOver(const QRect &screenGeometry)
{
    setGeometry(screenGeometry);
    show();
    activateWindow();
}

void frmScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(0, 0), m_copy);
}

void frmScreen::mouseMoveEvent(QMouseEvent *event)
{
    emit colorHovered(colorAt(event->position()));
}

void frmScreen::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit picked(colorAt(event->position()));
}

bool frmScreen::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(event);
}
