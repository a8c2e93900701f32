// The one-shot pick of the built program under a real X server: started with --pick over a
// window of known colours, a click prints the colour in the chosen form and ends with 0;
// Escape prints nothing and ends with 1. Neither writes the settings. A colour that cannot be
// written, or a standard output closed from the start, ends with 5 and says so; a Wayland
// display that does not answer beside the X server does not keep the program from starting.

#include "endedpipe.h"
#include "testenvironment.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <optional>

namespace {

constexpr int ToolTimeoutMs = 15000;

// Where the program's standard output goes; ReaderGone is a pipe whose reader has ended.
enum class Stdout { Pipe, Full, ReaderGone };

// Runs xdotool and returns what it printed without the line end, or nothing when it failed.
std::optional<QString> Xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(ToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(' ')), tool.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// Two colours side by side at a fixed place of the screen.
class TwoColors : public QWidget {
public:
    static constexpr QRect Left{100, 100, 100, 100};
    static constexpr QRect Right{200, 100, 100, 100};

    TwoColors()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(Left.united(Right));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(Left.translated(-pos()), QColor(255, 128, 0));
        painter.fillRect(Right.translated(-pos()), QColor(10, 171, 12));
    }
};

} // namespace

Q_DECLARE_METATYPE(Stdout)

class TestOneShotPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pick_data();
    void pick();
    void closedOutputEndsAtOnce();

private:
    // Starts the program with the arguments and the environment changes (NAME=value, or -NAME
    // to remove one) and waits for its pick window; gives its id.
    std::optional<QString> startPick(QProcess &program, const QStringList &arguments,
                                     const QStringList &environment = {});

    TwoColors m_colors;
};

void TestOneShotPick::initTestCase()
{
    m_colors.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_colors));
    // The colours are on the screen before the program copies it.
    const auto screenPixel = [](QPoint at) {
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    QTRY_COMPARE(screenPixel(TwoColors::Left.center()), QColor(255, 128, 0));
    QTRY_COMPARE(screenPixel(TwoColors::Right.center()), QColor(10, 171, 12));
}

std::optional<QString> TestOneShotPick::startPick(QProcess &program, const QStringList &arguments,
                                                  const QStringList &environment)
{
    QProcessEnvironment started = QProcessEnvironment::systemEnvironment();
    started.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &change : environment) {
        if (change.startsWith(u'-'))
            started.remove(change.mid(1));
        else
            started.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
    }
    program.setProcessEnvironment(started); // XDG_CONFIG_HOME and TMPDIR of the test's own folder
    program.start(QStringLiteral(PICKER_PROGRAM), arguments);
    if (!program.waitForStarted())
        return std::nullopt;
    return Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(program.processId())});
}

void TestOneShotPick::pick_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("xdotool"); // what the user does once the pick shows
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Stdout>("standardOutput");
    QTest::addColumn<QString>("errors");
    QTest::newRow("click, hex by default") << QStringList{"--pick"} << "mousemove 150 150 click 1" << 0 << "#FF8000\n" << QStringList{} << Stdout::Pipe << "";
    QTest::newRow("click, hex") << QStringList{"--pick", "--format", "hex"} << "mousemove 250 150 click 1" << 0 << "#0AAB0C\n" << QStringList{} << Stdout::Pipe << "";
    QTest::newRow("right click, rgb") << QStringList{"--pick", "--format", "rgb"} << "mousemove 150 199 click 3" << 0 << "255,128,0\n" << QStringList{} << Stdout::Pipe << "";
    QTest::newRow("click, decimal") << QStringList{"--format=decimal", "--pick"} << "mousemove 299 100 click 1" << 0 << "830218\n" << QStringList{} << Stdout::Pipe << "";
    QTest::newRow("Escape") << QStringList{"--pick"} << "mousemove 150 150 key Escape" << 1 << "" << QStringList{} << Stdout::Pipe << "";
    QTest::newRow("click, output full") << QStringList{"--pick"} << "mousemove 150 150 click 1" << 5 << ""
                                        << QStringList{} << Stdout::Full << "the picked colour could not be printed: No space left on device";
    QTest::newRow("click, reader gone") << QStringList{"--pick"} << "mousemove 150 150 click 1" << 5 << ""
                                        << QStringList{} << Stdout::ReaderGone << "the picked colour could not be printed: Broken pipe";
    // Qt on its own would try the Wayland display first. The session counts as Wayland, so the
    // copy must come through the portal, which cannot be reached without a session bus: the
    // message box says so, on X11.
    QTest::newRow("dead Wayland display beside the X server")
        << QStringList{"--pick"} << "key Escape" << 4 << ""
        << QStringList{"-QT_QPA_PLATFORM", "WAYLAND_DISPLAY=zorbel-not-there", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"}
        << Stdout::Pipe << "";
}

void TestOneShotPick::pick()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, xdotool);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QStringList, environment);
    QFETCH(Stdout, standardOutput);
    QFETCH(QString, errors);

    QProcess program;
    if (standardOutput == Stdout::Full)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (standardOutput == Stdout::ReaderGone)
        program.setChildProcessModifier(OutputToEndedPipe);
    auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const std::optional<QString> windows = startPick(program, arguments, environment);
    QVERIFY2(windows && !windows->isEmpty(), "the pick window did not show");

    // The pick grabs the keyboard just after its windows show, which no other client can
    // observe; a key that came too early is simply given again.
    bool ended = false;
    for (int attempt = 0; attempt < 10 && !ended; ++attempt) {
        QVERIFY(Xdotool(xdotool.split(QLatin1Char(' '))));
        ended = program.waitForFinished(1000);
    }
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), output);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    if (!errors.isEmpty())
        QVERIFY2(said.contains("zorbelcolorpicker: " + errors), qPrintable(said));
    QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).isEmpty());
}

void TestOneShotPick::closedOutputEndsAtOnce()
{
    // Closed, descriptor 1 could go to the display's connection and a printed colour with it.
    QProcess program;
    program.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PICKER_PROGRAM), {QStringLiteral("--pick")});
    QVERIFY(program.waitForFinished(ToolTimeoutMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 5);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(said.startsWith("zorbelcolorpicker: standard output is closed"), qPrintable(said));
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).isEmpty());
}

PICKER_GUI_TEST_MAIN(TestOneShotPick)
#include "tst_oneshotpick.moc"
