#include "colorlabel.h"

#include "mousecodes.h"
#include "qtcolor.h"

#include <QMouseEvent>

namespace toolkit {

ColorLabel::ColorLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setAutoFillBackground(true);
    m_backColor = FromQColor(palette().color(backgroundRole()));
}

void ColorLabel::setBackColor(colour::LongColor color)
{
    if (color < 0)
        return;
    m_backColor = color;
    QPalette colors = palette();
    colors.setColor(backgroundRole(), ToQColor(color));
    setPalette(colors);
}

void ColorLabel::setForeColor(colour::LongColor color)
{
    if (color < 0)
        return;
    QPalette colors = palette();
    colors.setColor(foregroundRole(), ToQColor(color));
    setPalette(colors);
}

void ColorLabel::mousePressEvent(QMouseEvent *event)
{
    if (const int button = ButtonCode(event->button())) {
        event->accept();
        emit mousePressed(button, ShiftState(event->modifiers()));
    } else {
        QLabel::mousePressEvent(event);
    }
}

void ColorLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The label holds the implicit grab from the press on, so a left release here always
    // follows a left press on it; only where it ends decides whether it clicks.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace toolkit
