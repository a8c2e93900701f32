#include "startup.h"

#include "contrastcommand.h"
#include "convert.h"
#include "display.h"
#include "qtoptions.h"
#include "slotcommands.h"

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

// Qt's -display and -platform win over DISPLAY and QT_QPA_PLATFORM.
DisplayEnvironment CurrentDisplayEnvironment(const QtOptions &qtOptions)
{
    const auto given = [](const QString &option, const char *variable) {
        return option.isEmpty() ? qgetenv(variable).toStdString() : option.toStdString();
    };
    return {given(qtOptions.display, "DISPLAY"), qgetenv("WAYLAND_DISPLAY").toStdString(),
            given(qtOptions.platform, "QT_QPA_PLATFORM")};
}

QString NoDisplayMessage(const DisplayEnvironment &environment)
{
    if (environment.platform.empty())
        return Translated(QT_TRANSLATE_NOOP("Startup", "There is no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set. Run the program in a desktop session, or name an X display with -display."));
    return Translated(QT_TRANSLATE_NOOP("Startup", "There is no display to open a window on: the platform '%1' finds none (xcb needs DISPLAY, wayland WAYLAND_DISPLAY). Set one, or choose another platform with -platform."))
        .arg(QString::fromStdString(environment.platform));
}

core::Result<Request, QString> ReadArguments(const core::Result<QtOptions, QString> &qtOptions)
{
    if (!qtOptions)
        return qtOptions.error();
    return ParseArguments(qtOptions->programArguments);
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
    const auto qtOptions = TakeOutQtOptions(arguments);
    const auto request = ReadArguments(qtOptions);
    if (!request) {
        Print(stderr, program + QStringLiteral(": ") + request.error() + u'\n'
                          + Translated(QT_TRANSLATE_NOOP("Startup", "Try '%1 --help' for the options.")).arg(program) + u'\n');
        return ExitUsage;
    }
    switch (request->action) {
    case Request::Action::Help: {
        // The help names the program as it was started, which Qt takes from its application.
        const QCoreApplication application(argc, argv);
        Print(stdout, HelpText() + u'\n'
                          + Translated(QT_TRANSLATE_NOOP("Startup", "Qt's standard options (-platform, -display, -style, -reverse and the others) work too.")) + u'\n');
        return ExitSuccess;
    }
    case Request::Action::Version:
        Print(stdout, VersionText() + u'\n');
        return ExitSuccess;
    case Request::Action::ListFormats:
        Print(stdout, QString::fromStdString(FormatList()));
        return ExitSuccess;
    case Request::Action::Convert:
        return static_cast<ExitCode>(RunConvert(request->colour.toStdString(), request->format, program.toStdString(), stdout, stderr));
    case Request::Action::Contrast:
        return static_cast<ExitCode>(RunContrast(request->contrastColours.at(0).toStdString(),
                                                 request->contrastColours.at(1).toStdString(), program.toStdString(), stdout, stderr));
    case Request::Action::ExportSlots: {
        // The slot store follows its file with Qt's event machinery: a core application, no display.
        const QCoreApplication application(argc, argv);
        return static_cast<ExitCode>(RunExportSlots(request->paletteFormat, program.toStdString(), stdout, stderr));
    }
    case Request::Action::ImportSlots: {
        const QCoreApplication application(argc, argv);
        return static_cast<ExitCode>(RunImportSlots(request->paletteFile, program.toStdString(), stdout, stderr));
    }
    case Request::Action::Window:
    case Request::Action::Pick:
        break;
    }
    const DisplayEnvironment environment = CurrentDisplayEnvironment(*qtOptions);
    if (!DisplayAvailable(environment)) {
        Print(stderr, program + QStringLiteral(": ") + NoDisplayMessage(environment) + u'\n');
        return ExitNoDisplay;
    }
    return *request;
}

void ApplyColourSpace(const Request &request)
{
    if (!request.colourSpace)
        return;
    if (const auto stored = screenpick::SetPickedValues(*request.colourSpace); !stored)
        Print(stderr, QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(": ")
                          + Translated(QT_TRANSLATE_NOOP("Startup", "the colour space could not be remembered: %1")).arg(stored.error())
                          + u'\n');
}

} // namespace app
