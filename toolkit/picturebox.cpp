/*
 * Keeps the inner area as one RGB32 image that repaintBase rebuilds from the background colour and
 * the picture; the drawing calls then change it pixel by pixel, so whatever is drawn stays until
 * the next rebuild. Each coordinate passes through ToPixel, which rejects NaN and rounds, and the
 * pixel writers skip anything outside the image. paintEvent only draws the border and copies the
 * image inside it. The mouse handlers turn Qt events into button codes and inner-area positions
 * through reportButton and innerPosition.
 */
#include "picturebox.h"

#include "qtcolor.h"
#include "mousecodes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QPalette>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace toolkit {

namespace {

// 96 dots per inch, so that font point sizes on the image count as on a 96-dpi screen.
constexpr int DotsPerMeter = 3780;

// Coordinates far outside any box are held to this range before rounding, so rounding never
// overflows and a line never walks more than a few thousand pixels outside the image.
constexpr double CoordinateLimit = 32767.0;

// A coordinate rounded to the nearest pixel, halves away from zero; none for NaN.
std::optional<int> ToPixel(double coordinate)
{
    // A NaN anywhere makes the whole drawing call or lookup do nothing.
    if (std::isnan(coordinate))
        return std::nullopt;
    // lround of a value outside int range is undefined, so the clamp comes first; infinities also
    // end up at ±32767. For example, 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(std::clamp(coordinate, -CoordinateLimit, CoordinateLimit)));
}

std::optional<QPoint> ToPixel(QPointF position)
{
    const std::optional<int> x = ToPixel(position.x());
    const std::optional<int> y = ToPixel(position.y());
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

// qRgb sets the alpha byte to 0xFF, as Format_RGB32 pixels expect.
QRgb ToRgb(colour::LongColor color)
{
    return qRgb(colour::RedOf(color), colour::GreenOf(color), colour::BlueOf(color));
}

} // namespace

// A negative inner size is raised to zero in each dimension, and a negative border width to 0.
PictureBox::PictureBox(QSize innerSize, int borderWidth, QWidget *parent)
    : QWidget(parent)
    , m_image(innerSize.expandedTo(QSize(0, 0)), QImage::Format_RGB32)
    , m_backColor(FromQColor(palette().color(QPalette::Button)))
    , m_borderWidth(std::max(borderWidth, 0))
{
    // The painter's font sizing follows the image's dots per meter, so this decides how large
    // drawText's points come out.
    m_image.setDotsPerMeterX(DotsPerMeter);
    m_image.setDotsPerMeterY(DotsPerMeter);
    // Border on both sides: an inner area of 100x50 with border 2 gives a fixed 104x54 widget.
    setFixedSize(m_image.size() + QSize(2 * m_borderWidth, 2 * m_borderWidth));
    // The border panel and the image together cover every pixel of the widget, so Qt need not
    // clear it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintBase();
}

int PictureBox::scaleWidth() const
{
    return m_image.width();
}

int PictureBox::scaleHeight() const
{
    return m_image.height();
}

int PictureBox::borderWidth() const
{
    return m_borderWidth;
}

void PictureBox::setBackColor(colour::LongColor color)
{
    // A negative colour leaves background and drawing untouched.
    if (color < 0)
        return;
    m_backColor = color;
    repaintBase();
}

const QImage &PictureBox::picture() const
{
    return m_picture;
}

void PictureBox::setPicture(const QImage &picture)
{
    // Laid at the top-left; a larger picture is cut off at the inner area, and a smaller one
    // leaves the background showing around it.
    m_picture = picture;
    repaintBase();
}

void PictureBox::clear()
{
    repaintBase();
}

PictureBox::DrawMode PictureBox::drawMode() const
{
    return m_drawMode;
}

void PictureBox::setDrawMode(DrawMode mode)
{
    // Only later drawing calls see the mode; nothing already drawn changes.
    m_drawMode = mode;
}

void PictureBox::drawLine(QPointF from, QPointF to, colour::LongColor color)
{
    const std::optional<QPoint> start = ToPixel(from);
    const std::optional<QPoint> end = ToPixel(to);
    // A NaN endpoint skips the line, as does a negative colour in CopyPen mode.
    if (!start || !end || !paintsWith(color))
        return;

    // Bresenham's walk from start towards end; the end pixel itself is left out, so lines
    // drawn end to start join without a doubled pixel (which Invert would cancel).
    const int dx = std::abs(end->x() - start->x());
    // dy is kept negative so one error term serves both axes. Tracing (0,0) to (3,1): error starts
    // at 2, and the loop plots (0,0), (1,0) and (2,1), then stops on reaching (3,1) without
    // plotting it.
    const int dy = -std::abs(end->y() - start->y());
    const int stepX = start->x() < end->x() ? 1 : -1;
    const int stepY = start->y() < end->y() ? 1 : -1;
    int error = dx + dy;
    int x = start->x();
    int y = start->y();
    // When start equals end the loop never runs and nothing is plotted.
    while (x != end->x() || y != end->y()) {
        plot(x, y, color);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        // Both branches can fire in one pass, which gives a diagonal step.
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
    update();
}

void PictureBox::fillRect(QPointF corner, QPointF oppositeCorner, colour::LongColor color)
{
    const std::optional<QRect> area = pixelRect(corner, oppositeCorner);
    if (!area || !paintsWith(color))
        return;
    // Parts of the rectangle outside the image are dropped here; if none is left, top lies above
    // bottom and the loop never runs.
    const QRect visible = area->intersected(m_image.rect());
    // Writing through bits() rather than plot() avoids a bounds test per pixel, since every pixel
    // here is already inside the image.
    uchar *const bits = m_image.bits();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * m_image.bytesPerLine());
        // XOR with 0x00FFFFFF flips red, green and blue and keeps the alpha byte, so inverting the
        // same area twice restores it.
        if (m_drawMode == DrawMode::Invert) {
            for (int x = visible.left(); x <= visible.right(); ++x)
                line[x] ^= 0x00FFFFFF;
        } else {
            // Corners (2.5, 1) and (0, 3.4) round to (3, 1) and (0, 3), which fills columns 0 to 3
            // of rows 1 to 3.
            std::fill(line + visible.left(), line + visible.right() + 1, ToRgb(color));
        }
    }
    update();
}

void PictureBox::drawRectOutline(QPointF corner, QPointF oppositeCorner, colour::LongColor color)
{
    const std::optional<QRect> area = pixelRect(corner, oppositeCorner);
    if (!area || !paintsWith(color))
        return;
    // Every pixel of the outline once, also for a rectangle one pixel wide or high, straight
    // into the image: the grids draw hundreds of cells per refresh.
    const QRect r = *area;
    uchar *const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const QRgb rgb = ToRgb(color);
    const bool invert = m_drawMode == DrawMode::Invert;
    const int width = m_image.width();
    const int height = m_image.height();
    // Unlike fillRect, the outline is not intersected first, so each pixel is bounds-checked here.
    const auto set = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        QRgb &pixel = reinterpret_cast<QRgb *>(bits + y * stride)[x];
        pixel = invert ? pixel ^ 0x00FFFFFF : rgb;
    };
    // The check on bottom stops a one-pixel-high rectangle from setting its row twice, which in
    // Invert mode would undo it.
    for (int x = r.left(); x <= r.right(); ++x) {
        set(x, r.top());
        if (r.bottom() != r.top())
            set(x, r.bottom());
    }
    // The side columns leave out the corner rows already set above, so a 3x3 outline sets 3 + 3 +
    // 2 = 8 pixels, each once.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        set(r.left(), y);
        if (r.right() != r.left())
            set(r.right(), y);
    }
    update();
}

void PictureBox::drawText(QPointF topLeft, const QString &text, const QFont &font,
                          colour::LongColor color)
{
    const std::optional<QPoint> origin = ToPixel(topLeft);
    // Unlike the shape calls, a negative colour skips text even in Invert mode.
    if (!origin || color < 0 || text.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setFont(font);
    painter.setPen(ToQColor(color));
    // QPainter::drawText takes a baseline point, so the ascent is added to put the top of the text
    // cell at `topLeft`.
    painter.drawText(*origin + QPoint(0, painter.fontMetrics().ascent()), text);
    painter.end();
    update();
}

colour::LongColor PictureBox::point(QPointF position) const
{
    const std::optional<QPoint> pixel = ToPixel(position);
    if (!pixel || !m_image.rect().contains(*pixel))
        return colour::NoColor;
    // The pixel's alpha is dropped; only red, green and blue come back.
    return FromQColor(QColor(m_image.pixel(*pixel)));
}

const QImage &PictureBox::image() const
{
    return m_image;
}

void PictureBox::clipToInnerArea(QWidget *child) const
{
    // The inner area in box coordinates is moved into the child's coordinates through its
    // position, which is relative to its parent widget. For example, with border 2 a child at (0,
    // 10) keeps only its pixels with x of at least 2.
    const QRect inner(QPoint(m_borderWidth, m_borderWidth), m_image.size());
    child->setMask(QRegion(inner.translated(-child->pos()).intersected(child->rect())));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A width of exactly 2 draws the two-line sunken window panel; other positive widths draw a
    // sunken shade panel of that width.
    if (m_borderWidth == 2)
        qDrawWinPanel(&painter, rect(), palette(), true);
    else if (m_borderWidth > 0)
        qDrawShadePanel(&painter, rect(), palette(), true, m_borderWidth);
    painter.drawImage(QPoint(m_borderWidth, m_borderWidth), m_image);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (!reportButton(event, &PictureBox::mousePressed))
        QWidget::mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    // Without mouse tracking, moves come only while a button is held; Qt's implicit grab
    // keeps them coming when the pointer leaves the box.
    const int buttons = ButtonsCode(event->buttons());
    // A move with none of the coded buttons held goes to the base handler and emits nothing.
    if (buttons == 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // The position can be negative or past the inner size while the pointer is outside the box.
    emit mouseMoved(buttons, ShiftState(event->modifiers()), innerPosition(event->position()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!reportButton(event, &PictureBox::mouseReleased))
        QWidget::mouseReleaseEvent(event);
}

bool PictureBox::reportButton(QMouseEvent *event, ButtonSignal signal)
{
    const int button = ButtonCode(event->button());
    if (button == 0)
        return false;
    event->accept();
    // `signal` is a pointer to one of the press or release signals, so both share this one path.
    emit(this->*signal)(button, ShiftState(event->modifiers()), innerPosition(event->position()));
    return true;
}

void PictureBox::repaintBase()
{
    // The fill wipes everything drawn, which is how clear, setBackColor and setPicture drop the
    // drawing.
    m_image.fill(ToQColor(m_backColor));
    if (!m_picture.isNull()) {
        QPainter painter(&m_image);
        painter.drawImage(QPoint(0, 0), m_picture);
    }
    update();
}

QPointF PictureBox::innerPosition(const QPointF &widgetPosition) const
{
    // Widget point (2, 2) with border 2 is inner pixel (0, 0).
    return widgetPosition - QPointF(m_borderWidth, m_borderWidth);
}

bool PictureBox::paintsWith(colour::LongColor color) const
{
    // Invert ignores the colour, so even a negative one draws in that mode.
    return m_drawMode == DrawMode::Invert || color >= 0;
}

void PictureBox::plot(int x, int y, colour::LongColor color)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    // Format_RGB32 stores one QRgb per pixel, so a scan line can be indexed by x.
    auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
    if (m_drawMode == DrawMode::Invert)
        line[x] ^= 0x00FFFFFF;
    else
        line[x] = ToRgb(color);
}

std::optional<QRect> PictureBox::pixelRect(QPointF corner, QPointF oppositeCorner)
{
    const std::optional<QPoint> a = ToPixel(corner);
    const std::optional<QPoint> b = ToPixel(oppositeCorner);
    if (!a || !b)
        return std::nullopt;
    // The corners may come in any order; both are included, so equal corners give a one-pixel
    // rectangle.
    return QRect(QPoint(std::min(a->x(), b->x()), std::min(a->y(), b->y())),
                 QPoint(std::max(a->x(), b->x()), std::max(a->y(), b->y())));
}

} // namespace toolkit
