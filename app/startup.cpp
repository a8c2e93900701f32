#include "startup.h"

#include "display.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace app {

namespace {

void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString Translated(const char *text)
{
    return QCoreApplication::translate("Startup", text);
}

DisplayEnvironment CurrentDisplayEnvironment()
{
    return {qgetenv("DISPLAY").toStdString(), qgetenv("WAYLAND_DISPLAY").toStdString(),
            qgetenv("QT_QPA_PLATFORM").toStdString()};
}

} // namespace

core::Result<Request, ExitCode> PrepareStart(int &argc, char **argv)
{
    // The arguments in the local encoding, as Qt reads them on Unix; no application object is
    // made for them, so that the window application is the only one the program starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString program = arguments.isEmpty() ? QStringLiteral("zorbelcolorpicker") : QFileInfo(arguments[0]).fileName();
    const auto request = ParseArguments(arguments);
    if (!request) {
        Print(stderr, program + QStringLiteral(": ") + request.error() + u'\n'
                          + Translated(QT_TRANSLATE_NOOP("Startup", "Try '%1 --help' for the options.")).arg(program) + u'\n');
        return ExitUsage;
    }
    switch (request->action) {
    case Request::Action::Help:
        Print(stdout, HelpText());
        return ExitSuccess;
    case Request::Action::Version:
        Print(stdout, VersionText() + u'\n');
        return ExitSuccess;
    case Request::Action::Window:
    case Request::Action::Pick:
        break;
    }
    if (!DisplayAvailable(CurrentDisplayEnvironment())) {
        Print(stderr, program + QStringLiteral(": ")
                          + Translated(QT_TRANSLATE_NOOP("Startup", "no display to open a window on; set DISPLAY or WAYLAND_DISPLAY, or a platform in QT_QPA_PLATFORM.")) + u'\n');
        return ExitNoDisplay;
    }
    return *request;
}

} // namespace app
