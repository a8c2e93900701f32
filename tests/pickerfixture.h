#pragma once

#include "mainwindow/frmcolorpicker.h"
#include "toolkit/colorlabel.h"
#include "toolkit/picturebox.h"

#include <QList>
#include <QPoint>
#include <QTest>

#include <cmath>

#include <memory>

// A main window started as the program starts it, shown and exposed.
inline std::unique_ptr<frmColorPicker> StartPicker()
{
    auto window = std::make_unique<frmColorPicker>();
    window->load();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("The main window did not become active");
    return window;
}

// A control of the window by its name ("txCol0", "lbSlot10", ...); fails the test when absent.
template <typename T = QWidget>
T *Control(const QWidget *window, const QString &name)
{
    T *control = window->findChild<T *>(name);
    if (!control)
        qFatal("No control named %s", qPrintable(name));
    return control;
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

