#pragma once

#include "mainwindow/frmcolorpicker.h"
#include "toolkit/colorlabel.h"
#include "toolkit/picturebox.h"

#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>
#include <source_location>
#include <type_traits>

// Records a failure of the running test at the caller's line.
inline void FailAt(const QString &message, const std::source_location &where)
{
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

// A main window started as the program starts it, shown and active; the test fails when it
// never becomes active.
inline std::unique_ptr<frmColorPicker> StartPicker(std::source_location where = std::source_location::current())
{
    auto window = std::make_unique<frmColorPicker>();
    window->load();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        FailAt(QStringLiteral("The main window did not become active"), where);
    return window;
}

// A control of the window by its name ("txCol0", "lbSlot10", ...). When there is none, the
// test fails at the caller's line and gets a hidden stand-in, so that it ends without a crash
// and the other tests still run.
template <typename T = QWidget>
T *Control(const QWidget *window, const QString &name, std::source_location where = std::source_location::current())
{
    if (T *control = window->findChild<T *>(name))
        return control;
    FailAt(QStringLiteral("No control named %1").arg(name), where);
    T *standIn = nullptr;
    if constexpr (std::is_constructible_v<T, QSize>)
        standIn = new T(QSize(1, 1));
    else
        standIn = new T();
    standIn->setParent(const_cast<QWidget *>(window));
    standIn->hide();
    return standIn;
}

// Where a point of a widget lies in its top-level window.
inline QPoint InWindow(const QWidget *widget, QPoint position)
{
    return widget->mapTo(widget->window(), position);
}

// A press and release at a point of a widget, delivered through the window system as a user's
// click is, modifiers and implicit grab included.
inline void ClickAt(QWidget *widget, QPoint position, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget->window()->windowHandle(), button, modifiers, InWindow(widget, position));
}

// The same in the middle of the widget.
inline void Click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    ClickAt(widget, widget->rect().center(), button, modifiers);
}

// Types a text into a field over whatever it held, then Enter.
inline void Enter(QWidget *window, const char *field, const QString &text)
{
    auto *edit = Control<QLineEdit>(window, QLatin1String(field));
    Click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Whether a picture box shows nothing but its background colour: no strip, no drawing.
inline bool ShowsPlainBackground(const toolkit::PictureBox *box)
{
    const QImage &image = box->image();
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return false;
    return box->point(QPointF(0, 0)) == box->backColor();
}

// The colour the big swatch shows.
inline colour::LongColor ShownColor(const QWidget *window)
{
    return Control<toolkit::PictureBox>(window, QStringLiteral("lbColor"))->backColor();
}

inline constexpr colour::LongColor White = colour::White;
inline constexpr colour::LongColor Black = colour::Black;
inline constexpr colour::LongColor Red = colour::Compose(255, 0, 0);
inline constexpr colour::LongColor Green = colour::Compose(0, 255, 0);
inline constexpr colour::LongColor Blue = colour::Compose(0, 0, 255);

// A colour written as usual, #RRGGBB.
constexpr colour::LongColor Rgb(unsigned rrggbb)
{
    return colour::Compose(int(rrggbb >> 16), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

// The name of an element of a control array: Named("txCol", 0) is "txCol0".
inline QString Named(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// Where a grid of cells on the palette area draws: cell corners at multiples of the cell size,
// in single precision, on the nearest pixel. Neighbouring cells share their edge lines and a
// later cell draws over the right and bottom edges of an earlier one, so a cell's own outline
// shows on its top and left edges.
struct GridProbe {
    const toolkit::PictureBox *box;
    int columns;
    int rows;
    int cellsDrawn;

    int x(int column) const { return int(std::lround(float(box->scaleWidth()) / float(columns) * float(column))); }
    int y(int row) const { return int(std::lround(float(box->scaleHeight()) / float(rows) * float(row))); }
    QPointF centre(QPoint cell) const
    {
        return QPointF((x(cell.x()) + x(cell.x() + 1)) / 2, (y(cell.y()) + y(cell.y() + 1)) / 2);
    }
    colour::LongColor fill(QPoint cell) const { return box->point(centre(cell)); }
    // The colour of the cell's top and left edge lines; -2 when the two differ.
    colour::LongColor outline(QPoint cell) const
    {
        const QPointF middle = centre(cell);
        const colour::LongColor top = box->point(QPointF(middle.x(), y(cell.y())));
        const colour::LongColor left = box->point(QPointF(x(cell.x()), middle.y()));
        return top == left ? top : -2;
    }
    // The drawn cells, row by row.
    QList<QPoint> cells() const
    {
        QList<QPoint> all;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (row * columns + column < cellsDrawn)
                    all.append(QPoint(column, row));
        return all;
    }
    QList<QPoint> outlinedIn(colour::LongColor color) const
    {
        QList<QPoint> found;
        for (const QPoint cell : cells())
            if (outline(cell) == color)
                found.append(cell);
        return found;
    }
    // Cells outlined in neither black nor white.
    QList<QPoint> oddlyOutlined() const
    {
        QList<QPoint> found;
        for (const QPoint cell : cells())
            if (outline(cell) != colour::Black && outline(cell) != colour::White)
                found.append(cell);
        return found;
    }
};

