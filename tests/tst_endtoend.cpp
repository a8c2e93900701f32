// The built program as a user meets it: started as its own process on the test's X server, its
// window found and read from outside with xdotool, then closed with its Exit key.

#include "testenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QScreen>

#include <optional>

namespace {

const QString Caption = QStringLiteral(" Kelvrin Skin Dev Color Picker");
constexpr int ToolTimeoutMs = 15000;

// Runs xdotool and returns what it printed, or nothing when it failed or hung.
std::optional<QString> Xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(ToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        qWarning("xdotool %s did not finish", qPrintable(arguments.join(' ')));
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(' ')), tool.readAllStandardError().constData());
        return std::nullopt;
    }
    QString output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    if (output.endsWith('\n'))
        output.chop(1); // only the line end: a caption may begin with a space
    return output;
}

// The screen rectangle of a window's inner area, from "xdotool getwindowgeometry --shell".
QRect WindowGeometry(const QString &window)
{
    const std::optional<QString> output = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!output)
        return QRect();
    QMap<QString, int> values;
    for (const QString &line : output->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// Whether every pixel of the screen area has the colour.
bool ScreenAreaIs(const QRect &area, QRgb color)
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (image.size() != area.size())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != color)
                return false;
    return true;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void startsOnWhiteAndExitsCleanly();
};

void TestEndToEnd::startsOnWhiteAndExitsCleanly()
{
    const QString settingsFolder = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!settingsFolder.isEmpty());
    QVERIFY(!qEnvironmentVariableIsEmpty("TMPDIR"));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder);
    environment.insert(QStringLiteral("TMPDIR"), qEnvironmentVariable("TMPDIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(PICKER_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    const std::optional<QString> found =
        Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(program.processId()),
                 QStringLiteral("--name"), QStringLiteral("Kelvrin Skin Dev Color Picker")});
    QVERIFY(found);
    const QStringList windows = found->split('\n', Qt::SkipEmptyParts);
    QCOMPARE(windows.size(), 1);
    const QString window = windows.first();

    const std::optional<QString> caption = Xdotool({QStringLiteral("getwindowname"), window});
    QVERIFY(caption);
    QCOMPARE(*caption, Caption);
    const QRect geometry = WindowGeometry(window);
    QCOMPARE(geometry.size(), QSize(307, 296)); // the narrow window: 4700 twips less its frame

    // The big swatch (inner area 256 x 39 from (41, 5)) shows white, away from the small
    // swatches at its top right.
    const QRect swatch(geometry.topLeft() + QPoint(41 + 4, 5 + 10), QSize(200, 25));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenAreaIs(swatch, qRgb(255, 255, 255)), 10000);

    QVERIFY(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("alt+x")}));
    QVERIFY2(program.waitForFinished(5000), "the program did not end after E&xit");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // Neither start-up nor shutdown writes the settings store.
    QVERIFY(QDir(settingsFolder).isEmpty());
}

PICKER_GUI_TEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
