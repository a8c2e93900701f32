/*
 * A horizontal scroll bar that takes focus by tab or click and maps Left and Right to single steps
 * by layout direction.
 */
#include "channelslider.h"

#include <QKeyEvent>

namespace toolkit {

ChannelSlider::ChannelSlider(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ChannelSlider::keyPressEvent(QKeyEvent *event)
{
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    switch (event->key()) {
    case Qt::Key_Left:
        // Right-to-left layouts swap the direction, so Left raises the value.
        triggerAction(leftToRight ? SliderSingleStepSub : SliderSingleStepAdd);
        break;
    case Qt::Key_Right:
        triggerAction(leftToRight ? SliderSingleStepAdd : SliderSingleStepSub);
        break;
    default:
        // Returns so that QScrollBar decides acceptance itself.
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace toolkit
