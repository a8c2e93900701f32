// The desktop portal's screen copy on a real Wayland desktop: a headless sway with pipewire,
// xdg-desktop-portal-wlr and xdg-desktop-portal (tests/wayland/run-sway-chain), the program a
// Wayland client. The desktop shows only its solid background, so every pixel is known. Also
// the desktop's virtual pointer reaching a window, and the whole pick through the main window:
// "Pick from screen" clicked with that pointer, a pixel of the frozen copy clicked, and the big
// swatch checked on the desktop's own screenshot (grim). On a desktop of two outputs, the second
// at scale 2, both a checkerboard of single device pixels: every device pixel of each picked
// right, reached with the desktop's virtual keyboard (wtype) where the pointer cannot go.

#include "pickerfixture.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "screenpick/pickwindow.h"
#include "screenpick/portalscreenshot.h"
#include "screenpick/screenpick.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

#include <functional>
#include <optional>

using screenpick::PortalScreenshot;

namespace {

// Keeps the uri of each screen copy the portal hands out, as the client receives it.
class ResponseWatcher : public QObject {
    Q_OBJECT
public:
    QStringList uris;

public slots:
    void onResponse(uint response, const QVariantMap &results)
    {
        if (response == 0)
            uris << results.value(QStringLiteral("uri")).toString();
    }
};

// A full-screen window that records where the left button went down.
class PressRecorder : public QWidget {
public:
    std::optional<QPointF> press;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            press = event->globalPosition();
    }
};

// The desktop's virtual pointer (CHAIN_VIRTUAL_POINTER), alive as long as this is.
class VirtualPointer {
public:
    explicit VirtualPointer(QSize output)
    {
        m_process.start(QStringLiteral("python3"), {qEnvironmentVariable("CHAIN_VIRTUAL_POINTER"),
                                                    QString::number(output.width()), QString::number(output.height())});
        m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
    }
    ~VirtualPointer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool isReady() const { return m_ready; }
    bool finishedWell()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
    }
    // Each returns once the compositor has handled the command.
    bool moveTo(QPoint to) { return command(QStringLiteral("move %1 %2").arg(to.x()).arg(to.y()).toUtf8()); }
    bool click() { return command("click"); }
    // Moves the pointer to `to` until the program has seen it there: a window that the program
    // shows may reach the desktop after the pointer has moved, and then hears of no move.
    bool moveUntil(QPoint to, const std::function<bool()> &seen)
    {
        return QTest::qWaitFor([&] {
            return moveTo(to + QPoint(to.x() > 0 ? -1 : 1, 0)) && moveTo(to) && QTest::qWaitFor(seen, 200);
        }, 10000);
    }

private:
    bool command(const QByteArray &line)
    {
        m_process.write(line + '\n');
        while (m_process.canReadLine() || m_process.waitForReadyRead(10000))
            if (m_process.readLine().trimmed() == "done " + line)
                return true;
        return false;
    }

    QProcess m_process;
    bool m_ready = false;
};

// Where the desktop shows the content of this program's window, from sway's tree; null when
// the window is not there.
QRect ShownWindowArea(const QString &title)
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!swaymsg.waitForFinished(10000))
        return {};
    QList<QJsonObject> nodes{QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        if (node.value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid()
            && node.value(QStringLiteral("name")).toString() == title) {
            const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
            const QJsonObject content = node.value(QStringLiteral("window_rect")).toObject();
            return QRect(rect.value(QStringLiteral("x")).toInt() + content.value(QStringLiteral("x")).toInt(),
                         rect.value(QStringLiteral("y")).toInt() + content.value(QStringLiteral("y")).toInt(),
                         content.value(QStringLiteral("width")).toInt(), content.value(QStringLiteral("height")).toInt());
        }
        for (const QString &children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")})
            for (const QJsonValue child : node.value(children).toArray())
                nodes.append(child.toObject());
    }
    return {};
}

// The desktop as grim copies it, or one output of it at the output's own pixels; kept in
// CHAIN_LOG_DIR under `name` for a look.
QImage Grim(const QString &name, const QString &output = QString())
{
    const QString file = QDir::current().absoluteFilePath(name + QStringLiteral(".png"));
    QProcess grim;
    grim.start(QStringLiteral("grim"), output.isEmpty() ? QStringList{file} : QStringList{QStringLiteral("-o"), output, file});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    QImage shot(file);
    const QString logs = qEnvironmentVariable("CHAIN_LOG_DIR");
    if (!logs.isEmpty())
        QFile::copy(file, logs + QLatin1Char('/') + name + QStringLiteral(".png"));
    QFile::remove(file);
    return shot;
}

screenpick::PickWindow *OpenPickWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *pick = qobject_cast<screenpick::PickWindow *>(window); pick && pick->isVisible())
            return pick;
    return nullptr;
}

QList<screenpick::PickWindow *> OpenPickWindows()
{
    QList<screenpick::PickWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *pick = qobject_cast<screenpick::PickWindow *>(window); pick && pick->isVisible())
            windows.append(pick);
    return windows;
}

// One output of the desktop as run-sway-chain lays them out (CHAIN_OUTPUTS).
struct Output {
    QString name;
    QRect layout; // logical pixels of the desktop
    int scale = 1;
};

QList<Output> ChainOutputs()
{
    QList<Output> outputs;
    const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)@(\\d+)$"));
    const QStringList entries = qEnvironmentVariable("CHAIN_OUTPUTS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = form.match(entry);
        if (!match.hasMatch())
            return {};
        outputs.append({QStringLiteral("HEADLESS-%1").arg(outputs.size() + 1),
                        QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                              match.captured(2).toInt()),
                        match.captured(5).toInt()});
    }
    return outputs;
}

// A keyboard on the desktop's seat for as long as this lives: a headless sway has none, and a
// client binds the seat's keyboard only once one is there, too late for the keys of a wtype
// that comes and goes at once. wtype, sleeping, is that keyboard.
class SeatKeyboard {
public:
    SeatKeyboard() { m_process.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("3600000")}); }
    ~SeatKeyboard()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool isRunning() { return m_process.waitForStarted(10000) && m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

// Presses keys on the desktop's virtual keyboard: wtype's own arguments ("-k", "Right", ...).
bool Type(const QStringList &arguments)
{
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"), arguments);
    return wtype.waitForFinished(10000) && wtype.exitStatus() == QProcess::NormalExit && wtype.exitCode() == 0;
}

bool SwayCommand(const QString &command)
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {command});
    return swaymsg.waitForFinished(10000) && swaymsg.exitCode() == 0;
}

} // namespace

class TestPortalSway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copiesTheBackground();
    void copiesAgain();
    void virtualPointerClicksAWindow();
    void picksTheBackgroundThroughTheMainWindow();
    // Run on two outputs, the second at scale 2.
    void picksEveryDevicePixelOfEveryOutput();

private:
    void captureAndCheck();

    QColor m_background;
    QSize m_outputSize;
    ResponseWatcher m_watcher;
};

void TestPortalSway::initTestCase()
{
    m_background = QColor::fromString(qEnvironmentVariable("CHAIN_BACKGROUND"));
    const QStringList size = qEnvironmentVariable("CHAIN_OUTPUT_SIZE").split(QLatin1Char('x'));
    QVERIFY2(m_background.isValid() && size.size() == 2, "run this test through tests/wayland/run-sway-chain");
    m_outputSize = QSize(size[0].toInt(), size[1].toInt());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY(screenpick::PortalNeededHere());
    // Any request path: the watcher sees what the portal answers the client.
    QVERIFY(QDBusConnection::sessionBus().connect(QString(), QString(), QStringLiteral("org.freedesktop.portal.Request"),
                                                  QStringLiteral("Response"), &m_watcher,
                                                  SLOT(onResponse(uint, QVariantMap))));
}

void TestPortalSway::captureAndCheck()
{
    PortalScreenshot client;
    QSignalSpy captured(&client, &PortalScreenshot::captured);
    QSignalSpy failed(&client, &PortalScreenshot::failed);
    const qsizetype urisBefore = m_watcher.uris.size();
    client.start();
    QVERIFY(QTest::qWaitFor([&] { return !captured.isEmpty() || !failed.isEmpty(); }, 30000));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));

    const QImage image = captured.first().first().value<QImage>();
    QCOMPARE(image.size(), m_outputSize);
    QCOMPARE(image.devicePixelRatio(), QGuiApplication::primaryScreen()->devicePixelRatio());
    for (int y = 0; y < image.height(); y += 37)
        for (int x = 0; x < image.width(); x += 41)
            QCOMPARE(image.pixelColor(x, y).rgb(), m_background.rgb());
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1).rgb(), m_background.rgb());

    QCOMPARE(m_watcher.uris.size(), urisBefore + 1);
    const QUrl handedOut(m_watcher.uris.last());
    QVERIFY2(handedOut.isLocalFile(), qPrintable(handedOut.toString()));
    QVERIFY2(!QFile::exists(handedOut.toLocalFile()), "the portal's file was not deleted");
}

void TestPortalSway::copiesTheBackground()
{
    captureAndCheck();
}

void TestPortalSway::copiesAgain()
{
    captureAndCheck();
}

void TestPortalSway::virtualPointerClicksAWindow()
{
    PressRecorder window;
    window.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    VirtualPointer pointer(m_outputSize);
    QVERIFY(pointer.isReady());
    QVERIFY(pointer.moveUntil(QPoint(321, 123), [&] { return window.underMouse(); }));
    QVERIFY(pointer.click());
    QTRY_VERIFY(window.press.has_value());
    QCOMPARE(*window.press, QPointF(321, 123));
    QVERIFY(pointer.finishedWell());
}

void TestPortalSway::picksTheBackgroundThroughTheMainWindow()
{
    auto picker = std::make_unique<frmColorPicker>();
    picker->load();
    QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
    QRect shown;
    QTRY_VERIFY((shown = ShownWindowArea(picker->windowTitle())).isValid());
    QCOMPARE(shown.size(), picker->size());
    auto *btPick = Control<QPushButton>(picker.get(), QStringLiteral("btPick"));
    auto *lbColor = Control<QWidget>(picker.get(), QStringLiteral("lbColor"));
    const QPoint swatch = shown.topLeft() + lbColor->mapTo(picker.get(), lbColor->rect().center());
    // The desktop shows the window once sway has placed it and Qt has drawn it.
    QTRY_COMPARE_WITH_TIMEOUT(Grim(QStringLiteral("before")).pixelColor(swatch).rgb(),
                              toolkit::ToQColor(ShownColor(picker.get())).rgb(), 10000);
    QVERIFY(ShownColor(picker.get()) != toolkit::FromQColor(m_background));

    VirtualPointer pointer(m_outputSize);
    QVERIFY(pointer.isReady());
    QVERIFY(pointer.moveUntil(shown.topLeft() + btPick->mapTo(picker.get(), btPick->rect().center()),
                              [&] { return btPick->underMouse(); }));
    QVERIFY(pointer.click());
    QTRY_VERIFY_WITH_TIMEOUT(OpenPickWindow(), 30000);
    screenpick::PickWindow *window = OpenPickWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!btPick->isEnabled());
    QTRY_COMPARE(window->geometry().size(), m_outputSize);

    // A pixel of the background well away from the main window, which sway centres.
    const QPoint target(40, 40);
    QVERIFY(!shown.contains(target));
    QVERIFY(pointer.moveUntil(target, [&] { return ShownColor(picker.get()) == toolkit::FromQColor(m_background); }));
    QTRY_VERIFY(!window->loupeArea().isEmpty());
    const QRect loupe = window->loupeArea();
    QVERIFY(!loupe.contains(target));
    QVERIFY(QRect(QPoint(0, 0), m_outputSize).contains(loupe));
    // The loupe is on the desktop (its dark edge), its centre cell the colour under the hot spot.
    const screenpick::LoupeLayout layout = screenpick::LoupeLayoutFor(1);
    const screenpick::DevicePoint centre = layout.cellOrigin(layout.cells / 2, layout.cells / 2);
    QImage during;
    QTRY_VERIFY_WITH_TIMEOUT((during = Grim(QStringLiteral("picking"))).pixelColor(loupe.topLeft() + QPoint(1, 1)) == QColor(32, 32, 32),
                             10000);
    QCOMPARE(during.pixelColor(loupe.topLeft() + QPoint(centre.x + layout.cellSide / 2, centre.y + layout.cellSide / 2)).rgb(),
             m_background.rgb());

    QVERIFY(pointer.click());
    QTRY_VERIFY(!OpenPickWindow());
    QVERIFY(pointer.finishedWell());
    QCOMPARE(ShownColor(picker.get()), toolkit::FromQColor(m_background));
    QVERIFY(btPick->isEnabled());
    QTRY_COMPARE(Grim(QStringLiteral("after")).pixelColor(swatch).rgb(), m_background.rgb());
}

// The desktop is a checkerboard of single device pixels on every output; its truth is grim's
// copy of each output on its own, at that output's own pixels. The pointer reaches even device
// pixels of the scale-2 output; the arrow keys reach the others, and cross to the next output.
void TestPortalSway::picksEveryDevicePixelOfEveryOutput()
{
    const QList<Output> outputs = ChainOutputs();
    QVERIFY2(outputs.size() == 2 && outputs[1].scale == 2, "run with CHAIN_SCALES=\"1 2\"");
    QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    QImage checker(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString checkerFile = QDir::current().absoluteFilePath(QStringLiteral("checker.png"));
    QVERIFY(checker.save(checkerFile));
    QVERIFY(SwayCommand(QStringLiteral("output * bg %1 tile").arg(checkerFile)));
    QList<QImage> truth;
    for (const Output &output : outputs) {
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = Grim(output.name, output.name)).pixelColor(1, 0) == Qt::white
                                     && shot.pixelColor(0, 0) == Qt::black && shot.pixelColor(0, 1) == Qt::white,
                                 10000);
        QCOMPARE(shot.size(), output.layout.size() * output.scale);
        truth.append(shot);
    }
    // A device pixel of the pick (the top-left of each output stays where the layout has it,
    // its size is scaled) and the truth there.
    const auto truthAt = [&](screenpick::DevicePoint device) {
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            const QPoint inside = QPoint(device.x, device.y) - outputs[i].layout.topLeft();
            if (QRect(QPoint(0, 0), truth[i].size()).contains(inside))
                return toolkit::FromQColor(truth[i].pixelColor(inside));
        }
        return colour::NoColor;
    };
    const auto deviceOf = [&](QPoint layout, const Output &output) {
        const QPoint inside = (layout - output.layout.topLeft()) * output.scale;
        return screenpick::DevicePoint{output.layout.x() + inside.x(), output.layout.y() + inside.y()};
    };

    auto picker = std::make_unique<frmColorPicker>();
    picker->load();
    QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
    QRect shown;
    QTRY_VERIFY((shown = ShownWindowArea(picker->windowTitle())).isValid());
    auto *btPick = Control<QPushButton>(picker.get(), QStringLiteral("btPick"));
    const QSize desktop(outputs[1].layout.right() + 1, outputs[0].layout.height());
    VirtualPointer pointer(desktop);
    QVERIFY(pointer.isReady());
    SeatKeyboard keyboard;
    QVERIFY(keyboard.isRunning());
    screenpick::ScreenPick *pick = picker->findChild<screenpick::ScreenPick *>();

    const auto openPick = [&] {
        QVERIFY(pointer.moveUntil(shown.topLeft() + btPick->mapTo(picker.get(), btPick->rect().center()),
                                  [&] { return btPick->underMouse(); }));
        QVERIFY(pointer.click());
        QTRY_COMPARE_WITH_TIMEOUT(OpenPickWindows().size(), 2, 30000);
        for (screenpick::PickWindow *window : OpenPickWindows())
            QVERIFY(QTest::qWaitForWindowExposed(window));
        pick = picker->findChild<screenpick::ScreenPick *>();
        QVERIFY(pick && pick->isOpen());
        QVERIFY(pick->keysMoveOwnHotSpot());
        // The keys go where the desktop has put the keyboard's focus: on a pick window.
        QTRY_VERIFY(qobject_cast<screenpick::PickWindow *>(QGuiApplication::focusWindow()));
    };
    // Points on each output well away from the main window, which sway centres on the first.
    const QList<QPair<QPoint, int>> places{{QPoint(40, 40), 0}, {QPoint(41, 41), 0}, {QPoint(1280 + 40, 40), 1},
                                           {QPoint(1280 + 101, 77), 1}};
    openPick();
    if (QTest::currentTestFailed())
        return;
    for (const auto &[place, output] : places) {
        const screenpick::DevicePoint device = deviceOf(place, outputs[output]);
        QVERIFY(pointer.moveUntil(place, [&] { return pick->hotSpot() == device; }));
        QTRY_COMPARE(ShownColor(picker.get()), truthAt(device));
        // One device pixel right: on the scale-2 output no pointer position reaches it.
        QVERIFY(Type({QStringLiteral("-k"), QStringLiteral("Right")}));
        const screenpick::DevicePoint right{device.x + 1, device.y};
        QTRY_COMPARE(pick->hotSpot(), right);
        QTRY_COMPARE(ShownColor(picker.get()), truthAt(right));
        QVERIFY(truthAt(right) != truthAt(device));
        QVERIFY(Type({QStringLiteral("-k"), QStringLiteral("Down")}));
        const screenpick::DevicePoint below{right.x, right.y + 1};
        QTRY_COMPARE(pick->hotSpot(), below);
        QTRY_COMPARE(ShownColor(picker.get()), truthAt(below));
        // The crosshair marks the keys' hot spot on its output's window.
        const auto marked = [&] {
            for (screenpick::PickWindow *window : OpenPickWindows())
                if (window->crosshair())
                    return true;
            return false;
        };
        QVERIFY(marked());
        // The crosshair's right arm, white edged in black, on the desktop.
        const Output &on = outputs[output];
        const QPoint arm = QPoint(below.x + 24 * on.scale, below.y) - on.layout.topLeft(); // clear of the pointer
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = Grim(QStringLiteral("keys-%1").arg(on.name), on.name)).pixelColor(arm) == Qt::white
                                     && shot.pixelColor(arm + QPoint(0, 1)) == Qt::black,
                                 10000);
    }
    // Shift+Right ten device pixels, over the edge to the next output; then the pointer's next
    // move takes the hot spot back.
    const QPoint nearEdge(1275, 300);
    QVERIFY(pointer.moveUntil(nearEdge, [&] { return pick->hotSpot() == deviceOf(nearEdge, outputs[0]); }));
    QVERIFY(Type({QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"), QStringLiteral("Right"),
                  QStringLiteral("-m"), QStringLiteral("shift")}));
    const screenpick::DevicePoint across{1285, 300};
    QTRY_COMPARE(pick->hotSpot(), across);
    QTRY_COMPARE(ShownColor(picker.get()), truthAt(across));
    const QPoint back(600, 600);
    QVERIFY(pointer.moveUntil(back, [&] { return pick->hotSpot() == deviceOf(back, outputs[0]); }));
    QTRY_COMPARE(ShownColor(picker.get()), truthAt(deviceOf(back, outputs[0])));

    // Enter picks the keys' hot spot.
    QVERIFY(Type({QStringLiteral("-k"), QStringLiteral("Left")}));
    const screenpick::DevicePoint picked{599, 600};
    QTRY_COMPARE(pick->hotSpot(), picked);
    QVERIFY(Type({QStringLiteral("-k"), QStringLiteral("Return")}));
    QTRY_VERIFY(OpenPickWindows().isEmpty());
    QCOMPARE(ShownColor(picker.get()), truthAt(picked));
    QVERIFY(btPick->isEnabled());

    // Escape brings back what was shown before the pick.
    const colour::LongColor before = ShownColor(picker.get());
    openPick();
    if (QTest::currentTestFailed())
        return;
    const QPoint other(1280 + 41, 40);
    QVERIFY(pointer.moveUntil(other, [&] { return ShownColor(picker.get()) != before; }));
    QVERIFY(Type({QStringLiteral("-k"), QStringLiteral("Escape")}));
    QTRY_VERIFY(OpenPickWindows().isEmpty());
    QCOMPARE(ShownColor(picker.get()), before);
    QVERIFY(btPick->isEnabled());
    QVERIFY(pointer.finishedWell());
}

PICKER_GUI_TEST_MAIN(TestPortalSway)
#include "tst_portalsway.moc"
