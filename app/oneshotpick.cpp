#include "oneshotpick.h"

#include "commandline.h"
#include "resources/pictures.h"
#include "screenpick/frmscreen.h"
#include "screenpick/screenapi.h"
#include "toolkit/busycursor.h"
#include "toolkit/log.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>

#include <cstdio>

namespace app {

namespace {

QImage CopyOfScreen()
{
    const toolkit::BusyCursor busy;
    return screenpick::CaptureScreen();
}

void PrintLine(const std::string &text)
{
    std::fputs((text + '\n').c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int RunOneShotPick(OutputFormat format)
{
    const QImage copy = CopyOfScreen();
    if (copy.isNull()) {
        const QString reason = QCoreApplication::translate("OneShotPick", "Cannot pick a colour: this system does not let the program copy the screen.");
        qCWarning(lcPicker, "%ls", qUtf16Printable(reason));
        QMessageBox::critical(nullptr, QCoreApplication::translate("OneShotPick", "Zorbel Color Picker"), reason);
        return ExitNoScreenCopy;
    }

    int exitCode = ExitNothingPicked;
    auto *pickWindow = new frmScreen(copy, resources::PickCursor()); // deletes itself on close
    QObject::connect(pickWindow, &frmScreen::picked, pickWindow, [&exitCode, format, pickWindow](colour::LongColor picked) {
        if (!colour::IsColor(picked))
            return; // a click where the copy does not reach: keep picking
        PrintLine(PrintedColor(picked, format));
        exitCode = ExitSuccess;
        pickWindow->close();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), pickWindow);
    QObject::connect(escape, &QShortcut::activated, pickWindow, &QWidget::close);
    // A tool window does not end the application when it closes: its end does.
    QObject::connect(pickWindow, &QObject::destroyed, qApp, &QCoreApplication::quit);

    const QScreen *screen = QGuiApplication::primaryScreen();
    pickWindow->showOver(screen ? screen->geometry() : QRect(QPoint(0, 0), copy.deviceIndependentSize().toSize()));
    QApplication::exec();
    return exitCode;
}

} // namespace app
