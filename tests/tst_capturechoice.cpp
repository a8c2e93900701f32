// When screen copies go through the desktop portal: Wayland clients and X11 clients under
// Xwayland do, plain X11 sessions and other platforms do not.

#include "screenpick/capturechoice.h"

#include <QTest>

#include <string>

// Going by the rows: in each one, a platform of wayland or wayland-egl takes the portal whatever
// the other two texts say; xcb takes it when the session type is wayland or a Wayland display is
// named; offscreen and xwayland never do, so the platform is matched by whole name, not by
// substring.
class TestCaptureChoice : public QObject {
    Q_OBJECT

private slots:
    void needsPortal_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("portal");

        QTest::newRow("Wayland client") << "wayland" << "wayland" << "wayland-0" << true;
        QTest::newRow("Wayland client, environment bare") << "wayland" << "" << "" << true;
        QTest::newRow("Wayland client with EGL") << "wayland-egl" << "wayland" << "wayland-0" << true;
        QTest::newRow("Xwayland, session type only") << "xcb" << "wayland" << "" << true;
        QTest::newRow("Xwayland, Wayland display only") << "xcb" << "" << "wayland-1" << true;
        QTest::newRow("Xwayland, both") << "xcb" << "wayland" << "wayland-0" << true;
        QTest::newRow("X11 session") << "xcb" << "x11" << "" << false;
        QTest::newRow("X11, nothing set") << "xcb" << "" << "" << false;
        QTest::newRow("text console session") << "xcb" << "tty" << "" << false;
        QTest::newRow("offscreen inside a Wayland session") << "offscreen" << "wayland" << "wayland-0" << false;
        QTest::newRow("platform name that only contains wayland") << "xwayland" << "" << "" << false;
    }
    void needsPortal()
    {
        QFETCH(QString, platform);
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        QFETCH(bool, portal);
        // The three texts are kept in named strings for the length of the call and passed to
        // NeedsPortal as one braced aggregate in platform, session type, display order.
        const std::string platformText = platform.toStdString();
        const std::string sessionText = sessionType.toStdString();
        const std::string displayText = waylandDisplay.toStdString();
        QCOMPARE(screenpick::NeedsPortal({platformText, sessionText, displayText}), portal);
    }
};

// No application object is made; NeedsPortal is given its three texts directly.
QTEST_APPLESS_MAIN(TestCaptureChoice)
#include "tst_capturechoice.moc"
