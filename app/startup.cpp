/*
 * Takes the program from its raw command line to either an exit code or a request for the window
 * application, without opening a display for the commands that only print. PrepareStart first puts
 * /dev/null on closed standard descriptors and ignores SIGPIPE. It then builds a short-lived core
 * application to read Qt's options and the program's arguments, and hands each printing action to
 * its own runner. Only a window or pick request goes on to probe X11 and Wayland, which may set
 * QT_QPA_PLATFORM for the window application made afterwards. PrintOutput checks that its output
 * arrived, while Print never checks its own writes.
 */
#include "startup.h"

#include "contrastcommand.h"
#include "convert.h"
#include "display.h"
#include "qtoptions.h"
#include "slotcommands.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if PICKER_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace app {

namespace {

// Converts to the locale's encoding and flushes at once; whether the write worked is not checked,
// unlike in PrintOutput.
void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Looks the text up in the "Startup" context, the same one every QT_TRANSLATE_NOOP in this file
// marks, so the marked strings and their lookups agree.
QString Translated(const char *text)
{
    return QCoreApplication::translate("Startup", text);
}

// The executable's name, whatever name the application has been given since.
QString ProgramName()
{
    // applicationFilePath needs a QCoreApplication instance to exist.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Opens /dev/null on a standard descriptor that is closed, so that no file or connection the
// program opens later (the display's, for one) takes its number and receives what is printed.
// Gives whether it was open.
bool KeepStandardDescriptor(int descriptor)
{
    // fcntl fails with EBADF only for a closed descriptor; any other outcome, including another
    // error, counts as open and leaves the descriptor alone.
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
        return true;
    // Called in the order 0, 1, 2, open returns the lowest free number, which is then this
    // descriptor itself; dup2 covers any other result, and a failed open leaves the descriptor
    // closed.
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
        dup2(opened, descriptor);
        close(opened);
    }
    // False means the descriptor was closed, even when /dev/null could not be put on it.
    return false;
}

bool X11Answers(const std::string &display)
{
#if PICKER_HAVE_XCB
    // xcb_connect gives a connection object even on failure, marked with an error, so it is tested
    // with xcb_connection_has_error and disconnected either way.
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    // Without xcb the server cannot be asked, so any non-empty display name counts as answering.
    return !display.empty();
#endif
}

// Connects to the compositor's socket as the Wayland client library does.
bool WaylandAnswers(const std::string &name)
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true; // a connection handed down by the compositor
    // An unset name means wayland-0, and a relative name is looked up in XDG_RUNTIME_DIR:
    // wayland-1 with XDG_RUNTIME_DIR=/run/user/1000 gives /run/user/1000/wayland-1.
    std::string path = name.empty() ? std::string("wayland-0") : name;
    if (path.front() != '/') {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime.toStdString() + '/' + path;
    }
    sockaddr_un address{};
    // The path and its terminating zero must fit in sun_path; a longer path cannot be connected to
    // and counts as no answer.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // SOCK_CLOEXEC keeps the probe socket from being inherited by any program executed later.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // Only a successful connect counts; nothing is sent, and the socket is closed at once.
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    close(socket);
    return answers;
}

// Qt's -display and -platform win over DISPLAY and QT_QPA_PLATFORM.
DisplayEnvironment CurrentDisplayEnvironment(const QtOptions &qtOptions)
{
    // An empty option means it was not given, so the variable is read; WAYLAND_DISPLAY has no Qt
    // option and always comes from the environment.
    const auto given = [](const QString &option, const char *variable) {
        return option.isEmpty() ? qgetenv(variable).toStdString() : option.toStdString();
    };
    return {given(qtOptions.display, "DISPLAY"), qgetenv("WAYLAND_DISPLAY").toStdString(),
            given(qtOptions.platform, "QT_QPA_PLATFORM")};
}

QString NoDisplayMessage(const DisplayEnvironment &environment)
{
    // With nothing set at all, the message says so instead of quoting empty values.
    if (environment.display.empty() && environment.waylandDisplay.empty() && environment.platform.empty())
        return Translated(QT_TRANSLATE_NOOP("Startup", "There is no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set. Run the program in a desktop session, or name an X display with -display."));
    // A platform named by -platform or QT_QPA_PLATFORM is reported before the display variables.
    if (!environment.platform.empty())
        return Translated(QT_TRANSLATE_NOOP("Startup", "There is no display to open a window on: the platform '%1' finds none (xcb needs DISPLAY, wayland WAYLAND_DISPLAY). Set one, or choose another platform with -platform."))
            .arg(QString::fromStdString(environment.platform));
    // Otherwise at least one variable was set, but no server answered at it.
    return Translated(QT_TRANSLATE_NOOP("Startup", "There is no display to open a window on: no display server answers at DISPLAY '%1' or WAYLAND_DISPLAY '%2'. Start the program in a running desktop session, or name an X display with -display."))
        .arg(QString::fromStdString(environment.display), QString::fromStdString(environment.waylandDisplay));
}

core::Result<Request, QString> ReadArguments(const core::Result<QtOptions, QString> &qtOptions)
{
    // An error in Qt's options is passed on as the same message, so both kinds of mistake get the
    // same usage report.
    if (!qtOptions)
        return qtOptions.error();
    return ParseArguments(qtOptions->programArguments);
}

} // namespace

core::Result<Request, ExitCode> PrepareStart(int &argc, char **argv)
{
#ifdef SIGPIPE
    // Output to a reader that has gone fails with EPIPE and is told like any failed write,
    // instead of the signal ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Before anything else opens a file.
    KeepStandardDescriptor(STDIN_FILENO);
    // Only standard output's state is used later: a closed one now points at /dev/null, so the
    // printing actions refuse to run rather than lose their output silently.
    const bool outputOpen = KeepStandardDescriptor(STDOUT_FILENO);
    KeepStandardDescriptor(STDERR_FILENO);

    // A core application reads the arguments as Qt does and needs no display; it ends before
    // the window application starts.
    const QCoreApplication application(argc, argv);
    const QString program = ProgramName();
    const auto qtOptions = TakeOutQtOptions(QCoreApplication::arguments());
    const auto request = ReadArguments(qtOptions);
    // Each command-line error becomes one line, followed by a hint to --help, and gives ExitUsage.
    if (!request) {
        Print(stderr, program + QStringLiteral(": ") + request.error() + u'\n'
                          + Translated(QT_TRANSLATE_NOOP("Startup", "Try '%1 --help' for the options.")).arg(program) + u'\n');
        return ExitUsage;
    }
    // A window prints nothing on standard output, so only the other actions need it open.
    if (request->action != Request::Action::Window && !outputOpen) {
        Print(stderr, program + QStringLiteral(": ")
                          + Translated(QT_TRANSLATE_NOOP("Startup", "standard output is closed, so nothing can be printed; run the program with its output open.")) + u'\n');
        return ExitNoOutput;
    }
    // Every printing action returns from here, so the core application is destroyed before any
    // window application is made.
    switch (request->action) {
    case Request::Action::Help:
        return PrintOutput(HelpText() + u'\n'
                               + Translated(QT_TRANSLATE_NOOP("Startup", "Qt's standard options (-platform, -display, -style, -reverse and the others) work too.")) + u'\n',
                           Translated(QT_TRANSLATE_NOOP("Startup", "the help could not be printed")))
            ? ExitSuccess
            : ExitNoOutput;
    case Request::Action::Version:
        return PrintOutput(VersionText() + u'\n', Translated(QT_TRANSLATE_NOOP("Startup", "the version could not be printed")))
            ? ExitSuccess
            : ExitNoOutput;
    case Request::Action::ListFormats:
        return PrintOutput(QString::fromStdString(FormatList()), Translated(QT_TRANSLATE_NOOP("Startup", "the format list could not be printed")))
            ? ExitSuccess
            : ExitNoOutput;
    case Request::Action::Convert:
        // The runners give plain ints, which are taken as ExitCode values as they stand.
        return static_cast<ExitCode>(RunConvert(request->colour.toStdString(), request->format, program.toStdString(), stdout, stderr));
    case Request::Action::Contrast:
        return static_cast<ExitCode>(RunContrast(request->contrastColours.at(0).toStdString(),
                                                 request->contrastColours.at(1).toStdString(), program.toStdString(), stdout, stderr));
    case Request::Action::ExportSlots:
        return static_cast<ExitCode>(RunExportSlots(request->paletteFormat, program.toStdString(), stdout, stderr));
    case Request::Action::ImportSlots:
        return static_cast<ExitCode>(RunImportSlots(request->paletteFile, program.toStdString(), stdout, stderr));
    // Only these two actions reach the display check below.
    case Request::Action::Window:
    case Request::Action::Pick:
        break;
    }
    // Reads the Qt options from the successful parse, so the probes use the same display and
    // platform names that -display and -platform gave.
    const DisplayEnvironment environment = CurrentDisplayEnvironment(*qtOptions);
    const DisplayChoice display = ChooseDisplay(environment, {X11Answers, WaylandAnswers});
    if (!display.available) {
        Print(stderr, program + QStringLiteral(": ") + NoDisplayMessage(environment) + u'\n');
        return ExitNoDisplay;
    }
    // An empty platform leaves QT_QPA_PLATFORM as it was; a platform set here is read by the
    // window application made after this returns.
    if (!display.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.platform));
    return *request;
}

void ApplyColourSpace(const Request &request)
{
    // Without --colour-space, nothing is stored or printed.
    if (!request.colourSpace)
        return;
    // A failure to store is only reported, and the run goes on.
    if (const auto stored = screenpick::SetPickedValues(*request.colourSpace); !stored)
        Print(stderr, QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(": ")
                          + Translated(QT_TRANSLATE_NOOP("Startup", "the colour space could not be remembered: %1")).arg(stored.error())
                          + u'\n');
}

bool PrintOutput(const QString &text, const QString &what)
{
    // errno is cleared first, so a failure that sets no error code is reported as a plain write
    // error rather than with an older code.
    errno = 0;
    const QByteArray bytes = text.toLocal8Bit();
    // The write, the flush and the stream's error flag must all succeed; a short write, such as 10
    // of 12 bytes, fails without the flush being tried.
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout)
                             == static_cast<std::size_t>(bytes.size())
                         && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return true;
    // errno is saved before Print, whose own calls could change it.
    const int error = errno;
    Print(stderr, ProgramName() + QStringLiteral(": ") + what + QStringLiteral(": ")
                      + (error ? QString::fromLocal8Bit(std::strerror(error)) : Translated(QT_TRANSLATE_NOOP("Startup", "write error"))) + u'\n');
    return false;
}

} // namespace app
