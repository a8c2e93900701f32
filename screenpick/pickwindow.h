#pragma once

#include "loupe.h"
#include "pickmaths.h"

#include <QImage>
#include <QStringList>
#include <QWindow>

#include <memory>
#include <optional>

class QBackingStore;

namespace screenpick {

// A borderless window over one monitor, kept out of the task bar, under which the copy of that
// monitor shows 1:1. A copy kept on the X server is painted by the server as the window's
// background, so the window itself holds no pixels; a copy held in the program is painted
// through a backing store of the window's own. It reports the pointer's moves and presses,
// and keys when it has the focus; whoever opened it decides what they mean. Where the window
// system does not let a client place windows (Wayland), it is shown full screen and draws the
// loupe itself, over the copy.
class PickWindow : public QWindow {
    Q_OBJECT
public:
    PickWindow(QScreen *screen, const QCursor &pointer);
    ~PickWindow() override;

    // Paints a copy held in the program, in device pixels from the top-left corner.
    void showImage(const QImage &image);
    // Draws the loupe's face (see PaintLoupe) over the copy with its top-left corner at `corner`,
    // in device pixels of this window, and a crosshair round `crosshair` where given.
    void showLoupe(const LoupeFace &face, QPoint corner, std::optional<QPoint> crosshair = std::nullopt);
    void hideLoupe();
    // Where the loupe is drawn, in device pixels of this window; empty while none is.
    QRect loupeArea() const { return m_loupeArea; }
    // The hot spot the crosshair marks, in device pixels of this window.
    std::optional<QPoint> crosshair() const { return m_crosshair; }

signals:
    // Where the pointer's hot spot is, in device pixels of the desktop.
    void pointerMoved(screenpick::DevicePoint at);
    void pressed(screenpick::DevicePoint at);
    void keyPressed(screenpick::PickKey key, bool shift);
    // The wheel turned by whole notches, away from the user positive.
    void wheelTurned(int notches);
    // The window became the active one.
    void activated();
    // The window system asked the window to close.
    void closeRequested();

protected:
    void exposeEvent(QExposeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void paint(const QRect &deviceArea);
    DevicePoint deviceFromLocal(QPointF local) const;

    QRect crosshairArea() const;

    QImage m_image;
    LoupeFace m_loupe;
    QRect m_loupeArea;
    std::optional<QPoint> m_crosshair;
    int m_wheelEighths = 0; // of a degree, not yet a whole notch
    std::unique_ptr<QBackingStore> m_store;
};

} // namespace screenpick
