// Qt's standard options: taken out of the arguments as Qt reads them, before the program's own
// parser sees them. The built program accepts them, still needs no display for --help and
// --version, lets -platform and -display decide whether there is a display, and with -display
// opens its window on the X server named there, with DISPLAY unset.

#include "app/commandline.h"
#include "app/qtoptions.h"
#include "testenvironment.h"

#include <QProcess>

namespace {

// Window title that the xdotool search in windowOnDisplayOption looks for. It is passed through
// QRegularExpression::escape because xdotool's --name takes a pattern.
const QString Caption = QStringLiteral(" Kelvrin Skin Dev Color Picker");

// Starts from this process's whole environment and drops the display and platform variables. The
// child then finds a display or platform only through its own arguments.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The defaults (exit code -1, empty output) mark a run that timed out or crashed, so comparing it
// against any real exit code fails.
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
    // Waits at most 15 seconds. On a timeout or a crash the process is killed and reaped, so it is
    // not left running once `program` goes out of scope, and the default Run is returned.
    if (!program.waitForFinished(15000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace

class TestQtOptions : public QObject {
    Q_OBJECT

private slots:
    void takesOut_data();
    void takesOut();
    void optionWithoutValue_data();
    void optionWithoutValue();
    void programAcceptsWithoutDisplay_data();
    void programAcceptsWithoutDisplay();
    void platformOptionDecidesDisplay_data();
    void platformOptionDecidesDisplay();
    void windowOnDisplayOption();
};

// Each row gives the arguments after argv[0], the arguments that must be left for the program, and
// the platform and display taken out. An empty string means that option was not given.
void TestQtOptions::takesOut_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("programArguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("none") << QStringList{"--pick", "--format", "rgb"} << QStringList{"--pick", "--format", "rgb"} << "" << "";
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "--pick"} << QStringList{"--pick"} << "offscreen" << "";
    // Qt's options are accepted with two dashes as well as one, and the values are taken out the
    // same way.
    QTest::newRow("two dashes") << QStringList{"--platform", "wayland", "--display", ":3"} << QStringList{} << "wayland" << ":3";
    QTest::newRow("between the program's own")
        << QStringList{"--pick", "-display", ":1", "-style", "Fusion", "-reverse", "--format", "hex"}
        << QStringList{"--pick", "--format", "hex"} << "" << ":1";
    // A value joined by '=' belongs to the same argument, so only the program's own "-v" is left.
    QTest::newRow("joined values") << QStringList{"-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1", "-v"}
                                   << QStringList{"-v"} << "" << "";
    QTest::newRow("window options")
        << QStringList{"-qwindowgeometry", "300x200+0+0", "-qwindowtitle", "T", "-geometry", "1x1", "-title", "T",
                       "-name", "n", "-icon", "i.png", "-qwindowicon", "i.png", "-widgetcount", "-nograb", "-h"}
        << QStringList{"-h"} << "" << "";
    QTest::newRow("plugins and session")
        << QStringList{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevmouse", "-session", "s_1",
                       "-visual", "33", "-testability", "-dograb"}
        << QStringList{} << "" << "";
    // The argument after an option that takes a value is always consumed. Here "--pick" becomes
    // the window title, and only "--version" reaches the program.
    QTest::newRow("the value is the next argument, whatever it looks like")
        << QStringList{"-qwindowtitle", "--pick", "--version"} << QStringList{"--version"} << "" << "";
    // A repeated option overrides the earlier one: xcb then wayland leaves platform "wayland".
    QTest::newRow("the last -platform wins") << QStringList{"-platform", "xcb", "-platform", "wayland"} << QStringList{}
                                             << "wayland" << "";
    // Qt reads no value joined to these, so neither does the program: its parser rejects them.
    QTest::newRow("not Qt's form") << QStringList{"--platform=xcb", "-platforms", "-"} << QStringList{"--platform=xcb", "-platforms", "-"}
                                   << "" << "";
    // Positional arguments and unknown single-dash options are not Qt's and pass through
    // unchanged.
    QTest::newRow("files stay") << QStringList{"picture.png", "-x"} << QStringList{"picture.png", "-x"} << "" << "";
}

void TestQtOptions::takesOut()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, programArguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    // argv[0] must stay first in programArguments, so the expected list is built by prepending the
    // same path.
    const QString program = QStringLiteral("/usr/bin/zorbelcolorpicker");
    const auto options = app::TakeOutQtOptions(QStringList{program} + arguments);
    // The failure message calls error() only when the result holds no value.
    QVERIFY2(options, qPrintable(options ? QString() : options.error()));
    QCOMPARE(options->programArguments, QStringList{program} + programArguments);
    QCOMPARE(options->platform, platform);
    QCOMPARE(options->display, display);
}

void TestQtOptions::optionWithoutValue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::newRow("-platform") << QStringList{"--pick", "-platform"} << "-platform";
    QTest::newRow("--display") << QStringList{"--display"} << "--display";
    QTest::newRow("-style") << QStringList{"-v", "-style"} << "-style";
}

void TestQtOptions::optionWithoutValue()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    // No path is needed for argv[0] here; it only has to come first.
    const auto options = app::TakeOutQtOptions(QStringList{QStringLiteral("zorbelcolorpicker")} + arguments);
    QVERIFY(!options);
    // The message must name the option in single quotes, for example '-platform' for the first
    // row.
    QVERIFY2(options.error().contains(u'\'' + option + u'\''), qPrintable(options.error()));
}

void TestQtOptions::programAcceptsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    // With no display in the environment, --version and --help must still succeed even though
    // -platform xcb asks for X.
    QTest::newRow("-platform, --version") << QStringList{"-platform", "xcb", "--version"} << int(app::ExitSuccess)
                                          << "Zorbel Color Picker 1.0.0\n" << "";
    QTest::newRow("style and reverse, --help") << QStringList{"-reverse", "--style", "Fusion", "--help"}
                                               << int(app::ExitSuccess) << "--pick" << "";
    QTest::newRow("-display, -v") << QStringList{"-display", ":99", "-v"} << int(app::ExitSuccess)
                                  << "Zorbel Color Picker 1.0.0\n" << "";
    // Taking out Qt's -reverse must not hide the program's own parser: the unknown option still
    // gives a usage exit code.
    QTest::newRow("Qt's option and a wrong one") << QStringList{"-reverse", "--frobnicate"} << int(app::ExitUsage) << ""
                                                 << "Unknown option 'frobnicate'";
    QTest::newRow("-platform without value") << QStringList{"-v", "-platform"} << int(app::ExitUsage) << ""
                                             << "'-platform' needs a value";
}

void TestQtOptions::programAcceptsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected string requires the stream to be empty. Otherwise the expected text only
    // has to appear within it; "--pick", for example, must show up in the help.
    QVERIFY2(output.isEmpty() ? run.output.isEmpty() : run.output.contains(output), qPrintable(run.output));
    QVERIFY2(errors.isEmpty() ? run.errors.isEmpty() : run.errors.contains(errors), qPrintable(run.errors));
}

void TestQtOptions::platformOptionDecidesDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platformVariable"); // QT_QPA_PLATFORM
    QTest::addColumn<QString>("waylandDisplay");   // WAYLAND_DISPLAY
    QTest::addColumn<QString>("named");            // what the message names
    // Without -platform and without either display variable, the message names both variables.
    QTest::newRow("nothing") << QStringList{} << "" << "" << "DISPLAY nor WAYLAND_DISPLAY";
    // Because WAYLAND_DISPLAY is set, a fallback to Wayland would start a window. The explicit xcb
    // platform must instead fail and name 'xcb'.
    QTest::newRow("-platform xcb without X server") << QStringList{"-platform", "xcb"} << "" << "wayland-0" << "'xcb'";
    // The -platform argument comes after one of the program's own options and still overrides
    // QT_QPA_PLATFORM=wayland.
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QStringList{"--pick", "-platform", "xcb"} << "wayland" << "wayland-0" << "'xcb'";
}

// Each ends before any window: the program says in one line that there is no display.
void TestQtOptions::platformOptionDecidesDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platformVariable);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, named);
    QProcessEnvironment environment = WithoutDisplay();
    if (!platformVariable.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platformVariable);
    if (!waylandDisplay.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    const Run run = RunProgram(arguments, environment);
    QCOMPARE(run.exitCode, int(app::ExitNoDisplay));
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: There is no display") && run.errors.contains(named),
             qPrintable(run.errors));
    // Exactly one newline in the error stream means the message is a single line.
    QCOMPARE(run.errors.count(u'\n'), 1);
}

// DISPLAY unset, the window opens on the X server that -display names (this test's own), and
// the other Qt options do not stand in the way.
void TestQtOptions::windowOnDisplayOption()
{
    // Reuses the X server this test runs on, but hands it to the child only through -display,
    // since WithoutDisplay removes DISPLAY.
    const QString display = qEnvironmentVariable("DISPLAY");
    QVERIFY(!display.isEmpty());
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(PICKER_PROGRAM), {"-display", display, "-platform", "xcb", "-style", "Fusion", "-reverse"});
    QVERIFY(program.waitForStarted());

    QProcess search;
    // With --sync, xdotool waits until a visible window owned by the child's process id has the
    // caption, bounded below by 30 seconds.
    search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId()),
                                             "--name", QRegularExpression::escape(Caption)});
    const bool found = search.waitForFinished(30000) && search.exitCode() == 0;
    // A search that timed out is stopped before the checks.
    if (!found)
        search.kill();
    // The child must still be running; had it exited on any of the options, no window would be
    // found.
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    // On failure, the child's error output explains why no window appeared.
    QVERIFY2(found, program.readAllStandardError().constData());
    // xdotool prints the ids of the windows it found, so the output must not be empty.
    QVERIFY(!search.readAllStandardOutput().trimmed().isEmpty());
}

PICKER_GUI_TEST_MAIN(TestQtOptions)
#include "tst_qtoptions.moc"
