// The one-shot pick of the built program under a real X server: started with --pick over a
// window of known colours, a click prints the colour in the chosen form and ends with 0;
// Escape prints nothing and ends with 1. Neither writes the settings.

#include "testenvironment.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <optional>

namespace {

constexpr int ToolTimeoutMs = 15000;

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

class TestOneShotPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pick_data();
    void pick();

private:
    // Starts the program with the arguments and waits for its pick window; gives its id.
    std::optional<QString> startPick(QProcess &program, const QStringList &arguments);

    TwoColors m_colors;
};

void TestOneShotPick::initTestCase()
{
    m_colors.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_colors));
    QTest::qWait(200); // the first paint reaches the screen before the program copies it
}

std::optional<QString> TestOneShotPick::startPick(QProcess &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment); // XDG_CONFIG_HOME and TMPDIR of the test's own folder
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
    QTest::newRow("click, hex by default") << QStringList{"--pick"} << "mousemove 150 150 click 1" << 0 << "#FF8000\n";
    QTest::newRow("click, hex") << QStringList{"--pick", "--format", "hex"} << "mousemove 250 150 click 1" << 0 << "#0AAB0C\n";
    QTest::newRow("right click, rgb") << QStringList{"--pick", "--format", "rgb"} << "mousemove 150 199 click 3" << 0 << "255,128,0\n";
    QTest::newRow("click, decimal") << QStringList{"--format=decimal", "--pick"} << "mousemove 299 100 click 1" << 0 << "830218\n";
    QTest::newRow("Escape") << QStringList{"--pick"} << "mousemove 150 150 key Escape" << 1 << "";
}

void TestOneShotPick::pick()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, xdotool);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    QProcess program;
    auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const std::optional<QString> windows = startPick(program, arguments);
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
    QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).isEmpty());
}

PICKER_GUI_TEST_MAIN(TestOneShotPick)
#include "tst_oneshotpick.moc"
