// The desktop portal's screen copy on a real Wayland desktop: a headless sway with pipewire,
// xdg-desktop-portal-wlr and xdg-desktop-portal (tests/wayland/run-sway-chain), the program a
// Wayland client. The desktop shows only its solid background, so every pixel is known. Also
// the desktop's virtual pointer, which later tests click with, reaching a window.

#include "testenvironment.h"

#include "screenpick/portalscreenshot.h"

#include <QDBusConnection>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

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

} // namespace

class TestPortalSway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copiesTheBackground();
    void copiesAgain();
    void virtualPointerClicksAWindow();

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

    QProcess pointer;
    pointer.start(QStringLiteral("python3"), {qEnvironmentVariable("CHAIN_VIRTUAL_POINTER"),
                                              QString::number(m_outputSize.width()),
                                              QString::number(m_outputSize.height())});
    QVERIFY(pointer.waitForReadyRead(10000));
    QCOMPARE(pointer.readLine().trimmed(), QByteArray("ready"));
    pointer.write("move 321 123\nclick\n");
    QTRY_VERIFY(window.press.has_value());
    QCOMPARE(*window.press, QPointF(321, 123));
    pointer.closeWriteChannel();
    QVERIFY(pointer.waitForFinished(10000));
    QCOMPARE(pointer.exitCode(), 0);
}

PICKER_GUI_TEST_MAIN(TestPortalSway)
#include "tst_portalsway.moc"
