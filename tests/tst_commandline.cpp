// The command line: parsing and the printed colour forms in the program's own code, then the
// built program run without a display for help, version, wrong command lines and the missing
// display.

#include "app/colortext.h"
#include "app/commandline.h"
#include "app/display.h"

#include <QProcess>
#include <QTest>

using app::OutputFormat;
using app::Request;
using Action = app::Request::Action;

Q_DECLARE_METATYPE(app::OutputFormat)
Q_DECLARE_METATYPE(app::Request::Action)

namespace {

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

Run RunProgram(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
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

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void aperture_data();
    void aperture();
    void parses();
    void rejects_data();
    void rejects();
    void helpListsEveryOption();
    void printedColor_data();
    void printedColor();
    void displayAvailable_data();
    void displayAvailable();

    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void programRejectsWithoutWindow_data();
    void programRejectsWithoutWindow();
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("nothing") << QStringList{} << Action::Window << OutputFormat::Hex;
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << OutputFormat::Hex;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << OutputFormat::Hex;
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << OutputFormat::Hex;
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << OutputFormat::Hex;
    QTest::newRow("help wins over pick") << QStringList{"--pick", "-h"} << Action::Help << OutputFormat::Hex;
    QTest::newRow("--pick") << QStringList{"--pick"} << Action::Pick << OutputFormat::Hex;
    QTest::newRow("hex") << QStringList{"--pick", "--format", "hex"} << Action::Pick << OutputFormat::Hex;
    QTest::newRow("rgb") << QStringList{"--pick", "--format=rgb"} << Action::Pick << OutputFormat::Rgb;
    QTest::newRow("decimal first") << QStringList{"--format", "decimal", "--pick"} << Action::Pick << OutputFormat::Decimal;
}

void TestCommandLine::aperture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("aperture");
    QTest::newRow("not given") << QStringList{"--pick"} << 0;
    QTest::newRow("1") << QStringList{"--aperture", "1"} << 1;
    QTest::newRow("3 with pick") << QStringList{"--pick", "--aperture=3"} << 3;
    QTest::newRow("5") << QStringList{"--aperture", "5", "--pick", "--format", "rgb"} << 5;
    QTest::newRow("7") << QStringList{"--aperture=7"} << 7;
}

void TestCommandLine::aperture()
{
    QFETCH(QStringList, arguments);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, qPrintable(request ? QString() : request.error()));
    QTEST(request->aperture, "aperture");
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(OutputFormat, format);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, qPrintable(request ? QString() : request.error()));
    QCOMPARE(request->action, action);
    QCOMPARE(request->format, format);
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
    QTest::newRow("format without pick") << QStringList{"--format", "rgb"} << "--pick";
    QTest::newRow("value on a flag") << QStringList{"--pick=yes"} << "pick";
    QTest::newRow("even aperture") << QStringList{"--aperture", "2"} << "'2'";
    QTest::newRow("aperture too large") << QStringList{"--aperture", "9"} << "1, 3, 5 or 7";
    QTest::newRow("aperture with sign") << QStringList{"--aperture", "+3"} << "'+3'";
    QTest::newRow("aperture without value") << QStringList{"--aperture"} << "aperture";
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

void TestCommandLine::helpListsEveryOption()
{
    const QString help = app::HelpText();
    for (const char *option : {"-h, --help", "-v, --version", "--pick", "--format <format>", "hex", "rgb", "decimal",
                               "--aperture <pixels>"})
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
    QTest::newRow("hex") << orange << OutputFormat::Hex << "#FF8000";
    QTest::newRow("hex padded, upper case") << colour::Compose(10, 171, 12) << OutputFormat::Hex << "#0AAB0C";
    QTest::newRow("rgb") << orange << OutputFormat::Rgb << "255,128,0";
    QTest::newRow("decimal") << orange << OutputFormat::Decimal << "33023";
    QTest::newRow("decimal, blue weighs most") << dark << OutputFormat::Decimal << "789258";
    QTest::newRow("black rgb") << 0 << OutputFormat::Rgb << "0,0,0";
    QTest::newRow("white decimal") << colour::White << OutputFormat::Decimal << "16777215";
}

void TestCommandLine::printedColor()
{
    QFETCH(int, color);
    QFETCH(OutputFormat, format);
    QFETCH(QString, printed);
    QCOMPARE(QString::fromStdString(app::PrintedColor(color, format)), printed);
}

void TestCommandLine::displayAvailable_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("available");
    QTest::newRow("nothing") << "" << "" << "" << false;
    QTest::newRow("X11") << ":0" << "" << "" << true;
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << true;
    QTest::newRow("xcb asked, no X server") << "" << "wayland-0" << "xcb" << false;
    QTest::newRow("xcb asked with options") << ":1" << "" << "xcb:nomitshm" << true;
    QTest::newRow("wayland asked, only X11") << ":0" << "" << "wayland" << false;
    QTest::newRow("wayland-egl") << "" << "wayland-1" << "wayland-egl" << true;
    QTest::newRow("fallback list") << ":0" << "" << "wayland;xcb" << true;
    QTest::newRow("fallback list, none there") << "" << "" << "wayland;xcb" << false;
    QTest::newRow("offscreen") << "" << "" << "offscreen" << true;
    QTest::newRow("minimal") << "" << "" << "minimal" << true;
}

void TestCommandLine::displayAvailable()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, available);
    QCOMPARE(app::DisplayAvailable({display.toStdString(), wayland.toStdString(), platform.toStdString()}), available);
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
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << int(app::ExitUsage) << "Unknown option 'frobnicate'";
    QTest::newRow("file") << QStringList{"picture.png"} << int(app::ExitUsage) << "'picture.png'";
    QTest::newRow("unknown format") << QStringList{"--pick", "--format", "hsv"} << int(app::ExitUsage) << "'hsv'";
    QTest::newRow("no display for the window") << QStringList{} << int(app::ExitNoDisplay) << "no display";
    QTest::newRow("no display for the pick") << QStringList{"--pick"} << int(app::ExitNoDisplay) << "no display";
}

void TestCommandLine::programRejectsWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    if (exitCode == app::ExitNoDisplay)
        QCOMPARE(run.errors.count('\n'), 1); // one line, not Qt's abort message
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
