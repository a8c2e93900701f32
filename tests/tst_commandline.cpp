// The command line: parsing, the printed colour forms and the choice of display in the
// program's own code, then the built program run without a display for help, version, the list
// of formats, conversions, wrong command lines, every way of having no display that answers, and
// a closed or full standard output.

#include "app/colortext.h"
#include "app/commandline.h"
#include "app/display.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using app::OutputFormat;
using app::Request;
using Action = app::Request::Action;

Q_DECLARE_METATYPE(app::OutputFormat)
Q_DECLARE_METATYPE(app::Request::Action)

namespace {

OutputFormat In(colour::Form form)
{
    return {form, std::nullopt};
}

OutputFormat ByTemplate(const char *text)
{
    return {colour::Form::Hex, std::string(text)};
}

// The environment of a process started from a console without any display.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Where the program's standard output goes.
enum class Output { Pipe, Closed, Full };

Run RunProgram(const QStringList &arguments, const QProcessEnvironment &environment, Output output = Output::Pipe)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    if (output == Output::Full)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == Output::Closed)
        program.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    program.start(QStringLiteral(PICKER_PROGRAM), arguments);
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

// A Wayland socket whose compositor has gone: the file is there, nobody listens.
bool MakeStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

} // namespace

Q_DECLARE_METATYPE(Output)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void rejects_data();
    void rejects();
    void colourSpace_data();
    void colourSpace();
    void helpListsEveryOption();
    void printedColor_data();
    void printedColor();
    void chooseDisplay_data();
    void chooseDisplay();

    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void programRejectsWithoutWindow_data();
    void programRejectsWithoutWindow();
    void programConverts_data();
    void programConverts();
    void programListsFormats();
    void unwritableOutputIsAnError_data();
    void unwritableOutputIsAnError();

private:
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR of programs asked for a Wayland display
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("nothing") << QStringList{} << Action::Window << In(colour::Form::Hex);
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << In(colour::Form::Hex);
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << In(colour::Form::Hex);
    QTest::newRow("help wins over pick") << QStringList{"--pick", "-h"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("--pick") << QStringList{"--pick"} << Action::Pick << In(colour::Form::Hex);
    QTest::newRow("hex") << QStringList{"--pick", "--format", "hex"} << Action::Pick << In(colour::Form::Hex);
    QTest::newRow("rgb") << QStringList{"--pick", "--format=rgb"} << Action::Pick << In(colour::Form::Rgb);
    QTest::newRow("decimal first") << QStringList{"--format", "decimal", "--pick"} << Action::Pick << In(colour::Form::Decimal);
    QTest::newRow("pick in oklch") << QStringList{"--pick", "--format", "oklch"} << Action::Pick << In(colour::Form::Oklch);
    QTest::newRow("pick by template") << QStringList{"--pick", "--template", "{r} {g}"} << Action::Pick << ByTemplate("{r} {g}");
    QTest::newRow("convert") << QStringList{"--convert", "red"} << Action::Convert << In(colour::Form::Hex);
    QTest::newRow("convert to c-hex") << QStringList{"--format=c-hex", "--convert=red"} << Action::Convert << In(colour::Form::CHex);
    QTest::newRow("convert by template") << QStringList{"--convert", "red", "--template", "{{{css-hex}}}"} << Action::Convert << ByTemplate("{{{css-hex}}}");
    QTest::newRow("list formats") << QStringList{"--list-formats"} << Action::ListFormats << In(colour::Form::Hex);
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(OutputFormat, format);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, qPrintable(request ? QString() : request.error()));
    QCOMPARE(request->action, action);
    QVERIFY(request->format == format);
}

void TestCommandLine::rejects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name
    QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "'x'";
    QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << "Unknown options: p, l";
    QTest::newRow("file") << QStringList{"colours.txt"} << "colours.txt";
    QTest::newRow("file after pick") << QStringList{"--pick", "a.png"} << "a.png";
    QTest::newRow("unknown format") << QStringList{"--pick", "--format", "cmyk"} << "cmyk";
    QTest::newRow("format in capitals") << QStringList{"--pick", "--format", "HEX"} << "HEX";
    QTest::newRow("format without value") << QStringList{"--pick", "--format"} << "format";
    QTest::newRow("format without pick") << QStringList{"--format", "rgb"} << "needs '--pick' or '--convert'";
    QTest::newRow("unknown format lists the names") << QStringList{"--convert", "red", "--format", "hsv"} << "hex, rgb, decimal, css-hex, css-rgb, css-rgb-legacy, css-hsl, css-hwb, oklab, oklch, c-hex";
    QTest::newRow("template without pick") << QStringList{"--template", "{hex}"} << "'--template' needs";
    QTest::newRow("unknown placeholder") << QStringList{"--pick", "--template", "{hsv}"} << "unknown placeholder {hsv}";
    QTest::newRow("format and template") << QStringList{"--pick", "--format", "hex", "--template", "{hex}"} << "not both";
    QTest::newRow("pick and convert") << QStringList{"--pick", "--convert", "red"} << "not both";
    QTest::newRow("convert without colour") << QStringList{"--convert"} << "convert";
    QTest::newRow("value on a flag") << QStringList{"--pick=yes"} << "pick";
    QTest::newRow("unknown colour space") << QStringList{"--colour-space", "adobe"} << "adobe";
    QTest::newRow("colour space in capitals") << QStringList{"--pick", "--colour-space=SRGB"} << "SRGB";
    QTest::newRow("colour space without value") << QStringList{"--colour-space"} << "colour-space";
}

void TestCommandLine::rejects()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY(!request);
    QVERIFY2(request.error().contains(named), qPrintable(request.error()));
    QVERIFY(!request.error().contains('\n'));
}

// The choice goes with a window run and with --pick alike; unset, the remembered one holds.
void TestCommandLine::colourSpace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("space"); // -1 unset, else screenpick::PickedValues
    QTest::newRow("unset") << QStringList{"--pick"} << Action::Pick << -1;
    QTest::newRow("srgb with pick") << QStringList{"--pick", "--colour-space", "srgb"} << Action::Pick
                                    << int(screenpick::PickedValues::Srgb);
    QTest::newRow("device for the window") << QStringList{"--colour-space=device"} << Action::Window
                                           << int(screenpick::PickedValues::AsOnScreen);
    QTest::newRow("srgb before pick") << QStringList{"--colour-space", "srgb", "--pick", "--format", "rgb"} << Action::Pick
                                      << int(screenpick::PickedValues::Srgb);
}

void TestCommandLine::colourSpace()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, space);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, request ? "" : qPrintable(request.error()));
    QCOMPARE(request->action, action);
    QCOMPARE(request->colourSpace.has_value(), space >= 0);
    if (request->colourSpace)
        QCOMPARE(int(*request->colourSpace), space);
}

void TestCommandLine::helpListsEveryOption()
{
    const QString help = app::HelpText();
    for (const char *option : {"-h, --help", "-v, --version", "--pick", "--format <format>", "hex", "rgb", "decimal",
                               "--colour-space <space>", "device", "srgb",
                               "--convert <colour>", "--template <text>", "--list-formats", "css-rgb-legacy", "oklch", "c-hex"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(!help.contains("--help-all")); // Qt's options are not accepted, so not listed
    QCOMPARE(app::VersionText(), QStringLiteral("Zorbel Color Picker 1.0.0"));
}

void TestCommandLine::printedColor_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("printed");
    const int orange = colour::Compose(255, 128, 0);
    const int dark = colour::Compose(10, 11, 12);
    QTest::newRow("hex") << orange << In(colour::Form::Hex) << "#FF8000";
    QTest::newRow("hex padded, upper case") << colour::Compose(10, 171, 12) << In(colour::Form::Hex) << "#0AAB0C";
    QTest::newRow("rgb") << orange << In(colour::Form::Rgb) << "255,128,0";
    QTest::newRow("decimal") << orange << In(colour::Form::Decimal) << "33023";
    QTest::newRow("decimal, blue weighs most") << dark << In(colour::Form::Decimal) << "789258";
    QTest::newRow("black rgb") << 0 << In(colour::Form::Rgb) << "0,0,0";
    QTest::newRow("white decimal") << colour::White << In(colour::Form::Decimal) << "16777215";
    QTest::newRow("css-hsl") << orange << In(colour::Form::CssHsl) << "hsl(30 100% 50%)";
    QTest::newRow("template") << orange << ByTemplate("{r};{g};{b} {css-hex}") << "255;128;0 #ff8000";
}

void TestCommandLine::printedColor()
{
    QFETCH(int, color);
    QFETCH(OutputFormat, format);
    QFETCH(QString, printed);
    QCOMPARE(QString::fromStdString(app::PrintedColor(color, format)), printed);
}

void TestCommandLine::chooseDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("answering"); // the displays whose servers answer
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("chosen");
    const QStringList both{":0", "wayland-0"};
    QTest::newRow("nothing") << "" << "" << "" << both << false << "";
    QTest::newRow("X11") << ":0" << "" << "" << both << true << "xcb";
    QTest::newRow("X11 not answering") << ":189" << "" << "" << both << false << "";
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << both << true << "wayland";
    QTest::newRow("Wayland not answering") << "" << "wayland-1" << "" << both << false << "";
    QTest::newRow("both: Qt chooses") << ":0" << "wayland-0" << "" << both << true << "";
    QTest::newRow("dead Wayland beside X11") << ":0" << "wayland-1" << "" << both << true << "xcb";
    QTest::newRow("dead X11 beside Wayland") << ":1" << "wayland-0" << "" << both << true << "wayland";
    QTest::newRow("neither answers") << ":1" << "wayland-1" << "" << both << false << "";
    QTest::newRow("xcb asked, no X server") << "" << "wayland-0" << "xcb" << both << false << "";
    QTest::newRow("xcb asked with options") << ":0" << "" << "xcb:nomitshm" << both << true << "";
    QTest::newRow("xcb asked, X11 not answering") << ":0" << "" << "xcb" << QStringList{"wayland-0"} << false << "";
    QTest::newRow("wayland asked, only X11") << ":0" << "" << "wayland" << QStringList{":0"} << false << "";
    QTest::newRow("wayland asked, its default answers") << "" << "" << "wayland" << QStringList{""} << true << "";
    QTest::newRow("wayland-egl") << "" << "wayland-0" << "wayland-egl" << both << true << "";
    QTest::newRow("wayland asked, compositor gone") << "" << "wayland-1" << "wayland" << both << false << "";
    QTest::newRow("fallback list") << ":0" << "" << "wayland;xcb" << both << true << "";
    QTest::newRow("fallback list, none there") << "" << "" << "wayland;xcb" << QStringList{":0"} << false << "";
    QTest::newRow("fallback list, none answers") << ":1" << "wayland-1" << "wayland;xcb" << both << false << "";
    QTest::newRow("offscreen") << "" << "" << "offscreen" << QStringList{} << true << "";
    QTest::newRow("minimal") << "" << "" << "minimal" << QStringList{} << true << "";
}

void TestCommandLine::chooseDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QStringList, answering);
    QFETCH(bool, available);
    QFETCH(QString, chosen);
    const auto answers = [&answering](const std::string &name) { return answering.contains(QString::fromStdString(name)); };
    const app::DisplayChoice choice = app::ChooseDisplay({display.toStdString(), wayland.toStdString(), platform.toStdString()},
                                                         {answers, answers});
    QCOMPARE(choice.available, available);
    QCOMPARE(QString::fromStdString(choice.platform), chosen);
}

void TestCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << QStringList{"--help"} << "--format <format>";
    QTest::newRow("-h") << QStringList{"-h"} << "--pick";
    QTest::newRow("--version") << QStringList{"--version"} << "Zorbel Color Picker 1.0.0\n";
    QTest::newRow("-v") << QStringList{"-v"} << "Zorbel Color Picker 1.0.0\n";
}

void TestCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QVERIFY2(run.output.contains(output), qPrintable(run.output));
    QCOMPARE(run.errors, QString());
}

void TestCommandLine::programRejectsWithoutWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value, added to one without a display
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const int usage = app::ExitUsage;
    const int noDisplay = app::ExitNoDisplay;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QStringList{} << usage << "Unknown option 'frobnicate'";
    QTest::newRow("file") << QStringList{"picture.png"} << QStringList{} << usage << "'picture.png'";
    QTest::newRow("unknown format") << QStringList{"--pick", "--format", "hsv"} << QStringList{} << usage << "'hsv'";
    QTest::newRow("no display for the window") << QStringList{} << QStringList{} << noDisplay << "no display";
    QTest::newRow("no display for the pick") << QStringList{"--pick"} << QStringList{} << noDisplay << "no display";

    // Named, but not there: Qt would abort.
    QTest::newRow("X server that does not answer")
        << QStringList{"--pick"} << QStringList{"DISPLAY=:189"} << noDisplay << "no display";
    QTest::newRow("X server that does not answer, window")
        << QStringList{} << QStringList{"DISPLAY=:189"} << noDisplay << "no display";
    QTest::newRow("Wayland socket that is not there")
        << QStringList{"--pick"} << QStringList{"WAYLAND_DISPLAY=zorbel-none"} << noDisplay << "no display";
    QTest::newRow("Wayland socket of a compositor gone")
        << QStringList{"--pick"} << QStringList{"WAYLAND_DISPLAY=zorbel-stale"} << noDisplay << "no display";
    QTest::newRow("Wayland socket by a path that is not there")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-0"} << noDisplay << "no display";
    QTest::newRow("wayland platform without a compositor")
        << QStringList{"--pick"} << QStringList{"QT_QPA_PLATFORM=wayland"} << noDisplay << "no display";
    QTest::newRow("Wayland session, neither display answers")
        << QStringList{"--pick"} << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=zorbel-stale", "DISPLAY=:189"}
        << noDisplay << "no display";
    QTest::newRow("platform list, neither answers")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=zorbel-none", "DISPLAY=:189"}
        << noDisplay << "no display";
}

void TestCommandLine::programRejectsWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QVERIFY(m_runtime.isValid());
    const QString stale = m_runtime.path() + "/zorbel-stale";
    QVERIFY(QFile::exists(stale) || MakeStaleSocket(stale));
    QProcessEnvironment started = WithoutDisplay();
    started.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    for (const QString &variable : environment)
        started.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    const Run run = RunProgram(arguments, started);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    if (exitCode == app::ExitNoDisplay)
        QCOMPARE(run.errors.count('\n'), 1); // one line, not Qt's abort message
}

void TestCommandLine::unwritableOutputIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Output>("output");
    QTest::addColumn<QString>("message");
    // A closed output is found before the display is looked for: the pick fails at once.
    QTest::newRow("pick, output closed") << QStringList{"--pick"} << Output::Closed << "standard output is closed";
    QTest::newRow("version, output closed") << QStringList{"--version"} << Output::Closed << "standard output is closed";
    QTest::newRow("help, output closed") << QStringList{"-h"} << Output::Closed << "standard output is closed";
    QTest::newRow("version, output full") << QStringList{"-v"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("help, output full") << QStringList{"--help"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("format list, output full") << QStringList{"--list-formats"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("conversion, output full") << QStringList{"--convert", "red"} << Output::Full << "could not be written: No space left on device";
    QTest::newRow("conversion, output closed") << QStringList{"--convert", "red"} << Output::Closed << "standard output is closed";
}

void TestCommandLine::unwritableOutputIsAnError()
{
    QFETCH(QStringList, arguments);
    QFETCH(Output, output);
    QFETCH(QString, message);
    const Run run = RunProgram(arguments, WithoutDisplay(), output);
    QCOMPARE(run.exitCode, int(app::ExitNoOutput));
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    QCOMPARE(run.errors.count('\n'), 1);
}

void TestCommandLine::programConverts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors"); // what stderr must contain; empty for nothing at all
    const int ok = app::ExitSuccess;
    const int usage = app::ExitUsage;
    QTest::newRow("hex by default") << QStringList{"--convert", "rgb(51 102 153)"} << ok << "#336699\n" << "";
    QTest::newRow("to css-hsl") << QStringList{"--convert", "#336699", "--format", "css-hsl"} << ok << "hsl(210 50% 40%)\n" << "";
    QTest::newRow("from oklch to R,G,B") << QStringList{"--convert", "oklch(49.931% 0.099 250.433)", "--format", "rgb"} << ok << "51,102,153\n" << "";
    QTest::newRow("decimal in") << QStringList{"--convert", "10053171", "--format", "css-rgb-legacy"} << ok << "rgb(51, 102, 153)\n" << "";
    QTest::newRow("named") << QStringList{"--convert", "RebeccaPurple", "--format", "c-hex"} << ok << "0x663399\n" << "";
    QTest::newRow("template") << QStringList{"--convert", "#336699", "--template", "{r} {g} {b} {{x}}"} << ok << "51 102 153 {x}\n" << "";
    QTest::newRow("alpha dropped with a note") << QStringList{"--convert", "rgb(51 102 153 / 0.5)"} << ok << "#336699\n"
                                               << "zorbelcolorpicker: note: alpha 0.5 dropped";
    QTest::newRow("gamut mapped with a note") << QStringList{"--convert", "color(display-p3 0 1 0)", "--format", "css-hex"} << ok
                                              << "#00fb29\n" << "gamut mapping";
    QTest::newRow("bare hex") << QStringList{"--convert", "3366cc"} << usage << "" << "did you mean '#3366cc'?";
    QTest::newRow("no colour") << QStringList{"--convert", "bogus"} << usage << "" << "'bogus' is no CSS colour name";
    QTest::newRow("no colour over two lines") << QStringList{"--convert", "bo\ngus"} << usage << "" << "'bo gus' is not a colour";
    QTest::newRow("unknown format") << QStringList{"--convert", "red", "--format", "hsv"} << usage << "" << "css-hwb";
    QTest::newRow("unknown placeholder") << QStringList{"--convert", "red", "--template", "{nope}"} << usage << "" << "{nope}";
}

// --convert needs no display: the program runs without one.
void TestCommandLine::programConverts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, output);
    if (errors.isEmpty()) {
        QCOMPARE(run.errors, QString());
        return;
    }
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(errors), qPrintable(run.errors));
    // A conversion says everything in one line; a wrong command line adds the hint to --help.
    const bool wrongCommandLine = run.errors.contains(QStringLiteral("--help' for the options"));
    QCOMPARE(run.errors.count('\n'), wrongCommandLine ? 2 : 1);
}

void TestCommandLine::programListsFormats()
{
    const Run run = RunProgram({"--list-formats"}, WithoutDisplay());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.errors, QString());
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.first(), QStringLiteral("hex             #336699"));
    QVERIFY(lines.contains(QStringLiteral("css-rgb-legacy  rgb(51, 102, 153)")));
    QVERIFY(lines.contains(QStringLiteral("oklch           oklch(49.931% 0.099 250.433)")));
    QCOMPARE(lines.last(), QStringLiteral("c-hex           0x336699"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
