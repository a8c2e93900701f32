#pragma once

#include "colour/longcolor.h"

#include <QLabel>

namespace toolkit {

// A label that shows a background colour and reports the mouse: mousePressed with the button
// code and shift state of mousecodes.h on a press, clicked when a left press is released over
// it (the way a button clicks).
class ColorLabel : public QLabel {
    Q_OBJECT
public:
    explicit ColorLabel(const QString &text = QString(), QWidget *parent = nullptr);

    colour::LongColor backColor() const { return m_backColor; }
    // A negative colour leaves the colour as it is.
    void setBackColor(colour::LongColor color);
    void setForeColor(colour::LongColor color);

signals:
    void mousePressed(int button, int shift);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    colour::LongColor m_backColor = colour::NoColor;
};

} // namespace toolkit
