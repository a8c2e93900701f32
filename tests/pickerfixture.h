#pragma once

#include "mainwindow/frmcolorpicker.h"
#include "toolkit/colorlabel.h"
#include "toolkit/picturebox.h"

#include <QTest>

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
