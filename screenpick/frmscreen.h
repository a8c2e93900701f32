#pragma once

#include "colour/longcolor.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

// The pick window: a borderless window over the whole screen, kept out of the task bar, that
// shows a still copy of it 1:1 from its top-left corner. Moving the mouse over the copy reports
// the colour under the pointer; any button picks it. The window does not close itself: whoever
// opened it closes it after `picked`, which deletes it and the copy.
class frmScreen : public QWidget {
    Q_OBJECT
public:
    frmScreen(const QImage &screenCopy, const QCursor &pointer, QWidget *parent = nullptr);

    // The colour of the copy at a point of the window, or NoColor outside the copy.
    colour::LongColor colorAt(QPointF position) const;

    // Covers the given screen area and shows the window.
    void showOver(const QRect &screenGeometry);

signals:
    void colorHovered(colour::LongColor color);
    void picked(colour::LongColor color);
    // The window became the active one; the main window answers by coming back in front.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QImage m_copy;
};
