#include "startup.h"

#include "convert.h"
#include "display.h"

#include <QCoreApplication>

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
    // A core application reads the arguments as Qt does and needs no display; it ends before
    // the window application starts.
    const QCoreApplication application(argc, argv);
    const QString program = QCoreApplication::applicationName(); // the executable's name
    const auto request = ParseArguments(QCoreApplication::arguments());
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
    case Request::Action::ListFormats:
        Print(stdout, QString::fromStdString(FormatList()));
        return ExitSuccess;
    case Request::Action::Convert:
        return static_cast<ExitCode>(RunConvert(request->colour.toStdString(), request->format, program.toStdString(), stdout, stderr));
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
