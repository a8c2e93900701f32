// The whole pick from the screen through the main window where the screen can only be copied
// through the desktop portal, against the stand-in portal (tests/portal/standin-portal.py) on a
// private session bus. The program runs on X11 inside a Wayland session (XDG_SESSION_TYPE=wayland,
// as under Xwayland), so it takes the portal's route while the test still drives the server's
// own pointer and keys: the copy is the portal's image, not the screen; the pick window covers
// the monitor full screen and draws the loupe; every failure leaves the window as it was and
// says why, each time it happens; a second pick works after each.

#include "pickerfixture.h"
#include "portal/standin.h"
#include "knowncolours.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "screenpick/pickwindow.h"
#include "screenpick/portalscreenshot.h"
#include "screenpick/screenpick.h"
#include "xserver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace std::chrono_literals;
using colour::LongColor;

namespace {

using namespace known;
constexpr LongColor FirstPixel = colour::Compose(1, 2, 3);
constexpr LongColor LastPixel = colour::Compose(4, 5, 6);

constexpr xcb_keysym_t KeyReturn = 0xff0d;
constexpr xcb_keysym_t KeyEscape = 0xff1b;

screenpick::PickWindow *OpenPickWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *pick = qobject_cast<screenpick::PickWindow *>(window); pick && pick->isVisible())
            return pick;
    return nullptr;
}

LongColor ScreenPixel(QPoint device)
{
    const QImage pixel = xserver::ScreenImage(QRect(device, QSize(1, 1)));
    return pixel.isNull() ? colour::NoColor : toolkit::FromQColor(QColor(pixel.pixel(0, 0)));
}

} // namespace

class TestPortalPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void picksFromThePortalsCopy_data();
    void picksFromThePortalsCopy();
    void keysPickOrRestore_data();
    void keysPickOrRestore();
    void failureLeavesTheWindowAsItWas_data();
    void failureLeavesTheWindowAsItWas();
    void repeatedFailureIsToldEachTime();

private:
    QPushButton *btPick() const { return Control<QPushButton>(m_picker.get(), QStringLiteral("btPick")); }
    QList<QMessageBox *> notices() const
    {
        return m_picker->findChildren<QMessageBox *>(QStringLiteral("failureNotice"));
    }
    // Clicks btPick and waits for the portal's copy to open the pick.
    screenpick::PickWindow *clickPickAndWait();
    void hoverAt(QPoint device);
    void verifyNoFileLeft();

    TestEnvironment m_environment;
    std::unique_ptr<frmColorPicker> m_picker;
    QString m_knownImage;
    QString m_output;
    QSize m_device;
};

void TestPortalPick::initTestCase()
{
    m_output = qEnvironmentVariable("PORTAL_STANDIN_OUTPUT");
    QVERIFY2(!m_output.isEmpty() && QDBusConnection::sessionBus().isConnected(),
             "run this test through tests/portal/run-with-standin");
    QVERIFY2(screenpick::PortalNeededHere(), "run this test with XDG_SESSION_TYPE=wayland");

    // Four quadrants, with single pixels of their own at the first and last device pixel. The
    // X server's screen shows none of this: a pick that read the screen would differ.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    m_device = (QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio()).toSize();
    QImage source(m_device, QImage::Format_RGB32);
    QPainter painter(&source);
    const int w = m_device.width() / 2;
    const int h = m_device.height() / 2;
    painter.fillRect(0, 0, w, h, toolkit::ToQColor(Crimson));
    painter.fillRect(w, 0, m_device.width() - w, h, toolkit::ToQColor(Sky));
    painter.fillRect(0, h, w, m_device.height() - h, toolkit::ToQColor(Orange));
    painter.fillRect(w, h, m_device.width() - w, m_device.height() - h, toolkit::ToQColor(Grass));
    painter.end();
    source.setPixel(0, 0, toolkit::ToQColor(FirstPixel).rgb());
    source.setPixel(m_device.width() - 1, m_device.height() - 1, toolkit::ToQColor(LastPixel).rgb());
    m_knownImage = m_environment.root() + "/known.png";
    QVERIFY(source.save(m_knownImage));
}

void TestPortalPick::init()
{
    QVERIFY(Behave(QStringLiteral("success"), m_knownImage));
    m_picker = StartPicker();
    m_picker->screenPick().setPortalTimeout(1500ms);
}

void TestPortalPick::cleanup()
{
    m_picker.reset();
    QTRY_VERIFY(!OpenPickWindow());
    verifyNoFileLeft();
    // What a failed case left (files, FIFOs) must not fail the next one too.
    for (const QString &name : QDir(m_output).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(m_output + "/" + name);
}

screenpick::PickWindow *TestPortalPick::clickPickAndWait()
{
    QTest::mouseClick(btPick(), Qt::LeftButton);
    // The portal answers from the event loop: until then the busy pointer shows, btPick is off.
    if (!m_picker->screenPick().isCopying() || !QApplication::overrideCursor()
        || QApplication::overrideCursor()->shape() != Qt::WaitCursor || btPick()->isEnabled()) {
        QTest::qFail("The portal's copy was not awaited under the busy pointer with btPick disabled", __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qWaitFor([this] { return !m_picker->screenPick().isCopying(); }, 10000))
        return nullptr;
    screenpick::PickWindow *window = OpenPickWindow();
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestPortalPick::hoverAt(QPoint device)
{
    // Where the pointer was each time the pick showed a colour.
    screenpick::ScreenPick &pick = m_picker->screenPick();
    std::optional<QPoint> shownAt;
    const QMetaObject::Connection watching = connect(&pick, &screenpick::ScreenPick::hovered, this, [&] {
        const screenpick::DevicePoint at = pick.pointerPosition();
        shownAt = QPoint(at.x, at.y);
    });
    const auto stopWatching = qScopeGuard([&watching] { disconnect(watching); });
    // From a neighbour, so that the pointer moves even where it already is.
    const QPoint neighbour = device + QPoint(device.x() > 0 ? -1 : 1, 0);
    xserver::WarpPointer(neighbour);
    QTRY_VERIFY(shownAt == neighbour);
    xserver::WarpPointer(device);
    QTRY_VERIFY(shownAt == device);
}

void TestPortalPick::verifyNoFileLeft()
{
    const QStringList left = QDir(m_output).entryList(QDir::Files);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    for (const QString &written : Written())
        QVERIFY2(!QFile::exists(written), qPrintable(written));
}

void TestPortalPick::picksFromThePortalsCopy_data()
{
    QTest::addColumn<QPointF>("where"); // a fraction of the desktop, or -1 for its last pixel
    QTest::addColumn<LongColor>("expected");

    QTest::newRow("first pixel") << QPointF(0, 0) << FirstPixel;
    QTest::newRow("top left") << QPointF(0.25, 0.25) << Crimson;
    QTest::newRow("top right") << QPointF(0.75, 0.25) << Sky;
    QTest::newRow("bottom left") << QPointF(0.25, 0.75) << Orange;
    QTest::newRow("bottom right") << QPointF(0.75, 0.75) << Grass;
    QTest::newRow("last pixel") << QPointF(-1, -1) << LastPixel;
}

void TestPortalPick::picksFromThePortalsCopy()
{
    QFETCH(QPointF, where);
    QFETCH(LongColor, expected);
    const QPoint device = where.x() < 0 ? QPoint(m_device.width() - 1, m_device.height() - 1)
                                        : QPoint(int(where.x() * m_device.width()), int(where.y() * m_device.height()));

    screenpick::PickWindow *window = clickPickAndWait();
    QVERIFY(window);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(m_picker->screenPick().isFullScreen());
    QCOMPARE(m_picker->screenPick().copyMethodUsed(), QStringLiteral("portal"));
    QCOMPARE(window->geometry(), window->screen()->geometry());
    QVERIFY(window->windowStates().testFlag(Qt::WindowFullScreen));
    QVERIFY(!btPick()->isEnabled());

    hoverAt(device);
    QCOMPARE(ShownColor(m_picker.get()), expected);
    // The window shows the copy 1:1 and draws the loupe beside the hot spot, fully on the
    // monitor, its centre cell the hovered colour.
    const QRect loupe = window->loupeArea();
    QVERIFY(!loupe.isEmpty());
    QVERIFY(QRect(QPoint(0, 0), m_device).contains(loupe));
    QVERIFY(!loupe.contains(device));
    const screenpick::LoupeLayout layout = screenpick::LoupeLayoutFor(window->devicePixelRatio());
    const screenpick::DevicePoint centre = layout.cellOrigin(layout.cells / 2, layout.cells / 2);
    const QPoint centreCell = loupe.topLeft() + QPoint(centre.x + layout.cellSide / 2, centre.y + layout.cellSide / 2);
    QTRY_COMPARE(ScreenPixel(centreCell), expected);
    const QPoint away = loupe.center().x() > m_device.width() / 2 ? QPoint(0, 0) : QPoint(m_device.width() - 1, m_device.height() - 1);
    QCOMPARE(ScreenPixel(away), away.isNull() ? FirstPixel : LastPixel);

    QSignalSpy picked(&m_picker->screenPick(), &screenpick::ScreenPick::picked);
    xserver::ClickButton(1);
    QVERIFY(picked.wait(2000) || !picked.isEmpty());
    QCOMPARE(ShownColor(m_picker.get()), expected);
    QTRY_VERIFY(!OpenPickWindow());
    QVERIFY(btPick()->isEnabled());
    QVERIFY(notices().isEmpty());
}

void TestPortalPick::keysPickOrRestore_data()
{
    QTest::addColumn<xcb_keysym_t>("key");
    QTest::addColumn<bool>("picks");

    QTest::newRow("Return picks") << KeyReturn << true;
    QTest::newRow("Escape restores") << KeyEscape << false;
}

void TestPortalPick::keysPickOrRestore()
{
    QFETCH(xcb_keysym_t, key);
    QFETCH(bool, picks);
    const LongColor before = ShownColor(m_picker.get());

    QVERIFY(clickPickAndWait());
    hoverAt(QPoint(m_device.width() * 3 / 4, m_device.height() / 4));
    QCOMPARE(ShownColor(m_picker.get()), Sky);
    xserver::TypeKey(key);
    QTRY_VERIFY(!OpenPickWindow());
    QCOMPARE(ShownColor(m_picker.get()), picks ? Sky : before);
    QVERIFY(btPick()->isEnabled());
}

void TestPortalPick::failureLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("copies"); // screen copies the portal hands out all the same

    QTest::newRow("cancelled") << QStringLiteral("cancel") << QString() << 0;
    QTest::newRow("refused") << QStringLiteral("refuse") << QString() << 0;
    QTest::newRow("no answer") << QStringLiteral("silent") << QString() << 0;
    QTest::newRow("unreadable file") << QStringLiteral("unreadable") << QString() << 1;
    QTest::newRow("no Screenshot interface") << QStringLiteral("no-screenshot") << QString() << 0;
    QTest::newRow("service missing") << QStringLiteral("absent") << QStringLiteral("Install xdg-desktop-portal") << 0;
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file") << 0;
    QTest::newRow("uri of a million characters") << QStringLiteral("huge-uri") << QStringLiteral("file:// uri") << 0;
    QTest::newRow("answer after the timeout") << QStringLiteral("late") << QStringLiteral("did not answer") << 1;
}

void TestPortalPick::failureLeavesTheWindowAsItWas()
{
    QFETCH(QString, mode);
    QFETCH(QString, told);
    QFETCH(int, copies);
    const qsizetype writtenBefore = Written().size();
    const QString serviceFile = qEnvironmentVariable("PORTAL_STANDIN_SERVICES") + "/" + PortalName + ".service";
    const QString hidden = serviceFile + ".hidden";
    auto restore = qScopeGuard([&] {
        if (QFile::exists(hidden)) {
            QFile::rename(hidden, serviceFile);
            ReloadBusConfig();
        }
    });
    if (mode == QLatin1String("absent")) {
        // No service file and no stand-in running: the bus knows no portal at all.
        QVERIFY(QFile::rename(serviceFile, hidden));
        QVERIFY(ReloadBusConfig());
        CallStandIn(QStringLiteral("Quit"));
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(PortalName));
    } else {
        QVERIFY(Behave(mode));
    }
    const LongColor before = ShownColor(m_picker.get());

    QCOMPARE(clickPickAndWait(), nullptr);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(btPick()->isEnabled());
    QCOMPARE(ShownColor(m_picker.get()), before);
    QTRY_COMPARE(notices().size(), 1);
    const QString reason = notices().first()->informativeText();
    QVERIFY(!reason.isEmpty());
    QVERIFY2(reason.size() < 1000, "outside text was not cut short");
    if (!told.isEmpty())
        QVERIFY2(reason.contains(told), qPrintable(reason));
    // A late answer's copy is removed once it comes.
    if (copies > 0)
        QTRY_COMPARE(Written().size(), writtenBefore + copies);
    if (mode != u"absent")
        QTRY_VERIFY(std::ranges::none_of(Written(), [](const QString &file) { return QFile::exists(file); }));
    verifyNoFileLeft();

    // A second pick works once the portal answers again.
    restore.dismiss();
    if (QFile::exists(hidden)) {
        QVERIFY(QFile::rename(hidden, serviceFile));
        QVERIFY(ReloadBusConfig());
    }
    QVERIFY(Behave(QStringLiteral("success"), m_knownImage));
    QVERIFY(clickPickAndWait());
    hoverAt(QPoint(m_device.width() / 4, m_device.height() * 3 / 4));
    xserver::ClickButton(1);
    QTRY_VERIFY(!OpenPickWindow());
    QCOMPARE(ShownColor(m_picker.get()), Orange);
    QVERIFY(btPick()->isEnabled());
}

void TestPortalPick::repeatedFailureIsToldEachTime()
{
    QVERIFY(Behave(QStringLiteral("refuse")));
    QCOMPARE(clickPickAndWait(), nullptr);
    QTRY_COMPARE(notices().size(), 1);
    const QPointer<QMessageBox> first = notices().first();
    const QString reason = first->informativeText();

    // The same failure again, its first notice still open: a fresh notice says it.
    QCOMPARE(clickPickAndWait(), nullptr);
    QTRY_VERIFY(first.isNull());
    QTRY_COMPARE(notices().size(), 1);
    QCOMPARE(notices().first()->informativeText(), reason);
    QVERIFY(notices().first()->isVisible());

    // And after it was closed.
    notices().first()->close();
    QTRY_VERIFY(notices().isEmpty());
    QCOMPARE(clickPickAndWait(), nullptr);
    QTRY_COMPARE(notices().size(), 1);
    QCOMPARE(notices().first()->informativeText(), reason);
    QVERIFY(btPick()->isEnabled());
}

PICKER_GUI_TEST_MAIN(TestPortalPick)
#include "tst_portalpick.moc"
