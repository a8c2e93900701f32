#pragma once

#include "colour/longcolor.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace toolkit {

// A box that shows a persistent image: a background colour, a picture lying on it from the
// top-left corner, and whatever was drawn on top since the last clear. Coordinates are pixels
// of the inner area (inside the border). Mouse events are reported in the same coordinates,
// with the button code and the shift state of mousecodes.h; while a button is held the box
// keeps receiving moves and the release, also outside its inner area.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class DrawMode { CopyPen, Invert };

    explicit PictureBox(QSize innerSize, int borderWidth = 2, QWidget *parent = nullptr);

    int scaleWidth() const;
    int scaleHeight() const;
    int borderWidth() const;

    colour::LongColor backColor() const { return m_backColor; }
    // Repaints background and picture and drops the drawing.
    void setBackColor(colour::LongColor color);

    const QImage &picture() const;
    // The picture under the drawing; it stays when the drawing is cleared. Drops the drawing.
    void setPicture(const QImage &picture);

    // Drops the drawing: the box shows background and picture again.
    void clear();

    DrawMode drawMode() const;
    void setDrawMode(DrawMode mode);

    // Drawing is clipped to the inner area; coordinates are rounded to the nearest pixel,
    // halves away from zero. In CopyPen mode a negative colour draws nothing.

    // A one-pixel line from `from` up to, but not including, `to`. In Invert mode the colour
    // is ignored and every pixel under the line is inverted, once.
    void drawLine(QPointF from, QPointF to, colour::LongColor color);
    // A rectangle between two corners (rounded to the nearest pixel), edges included: filled
    // in one colour, or only its one-pixel outline. The draw mode applies as for lines.
    void fillRect(QPointF corner, QPointF oppositeCorner, colour::LongColor color);
    void drawRectOutline(QPointF corner, QPointF oppositeCorner, colour::LongColor color);
    // Text whose cell starts at `topLeft`, on a transparent background, in `color`. Point
    // sizes count at 96 dpi. The draw mode does not apply to text.
    void drawText(QPointF topLeft, const QString &text, const QFont &font, colour::LongColor color);

    // The colour shown at a point of the inner area (rounded as for drawing), or NoColor (-1)
    // outside it.
    colour::LongColor point(QPointF position) const;

    // What the inner area shows, pixel for pixel.
    const QImage &image() const;

    // Hides whatever part of a child widget lies outside the inner area, over the border, as
    // a control inside the box would be cut off there. Call it again after moving the child.
    void clipToInnerArea(QWidget *child) const;

signals:
    void mousePressed(int button, int shift, QPointF position);
    // `buttons` is the bit set of the buttons held (ButtonsCode).
    void mouseMoved(int buttons, int shift, QPointF position);
    void mouseReleased(int button, int shift, QPointF position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    using ButtonSignal = void (PictureBox::*)(int, int, QPointF);
    // Emits `signal` for a press or release of a button that has a code; false for others.
    bool reportButton(QMouseEvent *event, ButtonSignal signal);
    void repaintBase();
    QPointF innerPosition(const QPointF &widgetPosition) const;
    bool paintsWith(colour::LongColor color) const;
    // Sets or inverts one pixel by the draw mode; pixels outside the image are skipped.
    void plot(int x, int y, colour::LongColor color);
    static std::optional<QRect> pixelRect(QPointF corner, QPointF oppositeCorner);

    QImage m_image;
    QImage m_picture;
    colour::LongColor m_backColor;
    DrawMode m_drawMode = DrawMode::CopyPen;
    int m_borderWidth;
};

} // namespace toolkit
