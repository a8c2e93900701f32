#pragma once

#include <QScrollBar>

namespace toolkit {

// A horizontal scroll bar for one colour channel that takes the keyboard focus. Its arrow keys
// go the way they point: Left and Up lower the value by the small step, Right and Down raise
// it (a plain QScrollBar turns Left and Right around); Page Up and Page Down move by the
// large step.
class ChannelSlider : public QScrollBar {
    Q_OBJECT
public:
    explicit ChannelSlider(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace toolkit
