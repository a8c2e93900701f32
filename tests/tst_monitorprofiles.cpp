// Each monitor's ICC profile from the root window of a real X server: the profile the test puts
// there converts that monitor's colours (against the test's own lcms2 transform), changes are
// followed while the program runs, a damaged profile counts as none and is told once, and a
// monitor without a profile has no conversion. Run with a stand-in colord
// (colord/run-with-colord), colord's profile serves a monitor that has none on the root window.

#include "iccreference.h"
#include "testenvironment.h"
#include "xserver.h"

#include "screenpick/monitorprofiles.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QScreen>
#include <QSignalSpy>

using screenpick::MonitorProfiles;
using screenpick::Rgb8;

namespace {

xcb_atom_t Atom(const QByteArray &name)
{
    const auto x11 = xserver::Connection();
    auto *reply = xcb_intern_atom_reply(
        x11.connection, xcb_intern_atom(x11.connection, 0, std::uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Puts a profile on the root window, as a colour-management daemon does.
void SetRootProfile(const QByteArray &property, const QByteArray &icc)
{
    const auto x11 = xserver::Connection();
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.screen->root, Atom(property), XCB_ATOM_CARDINAL, 8,
                        std::uint32_t(icc.size()), icc.constData());
    xserver::Sync();
}

void DeleteRootProfile(const QByteArray &property)
{
    const auto x11 = xserver::Connection();
    xcb_delete_property(x11.connection, x11.screen->root, Atom(property));
    xserver::Sync();
}

// The test's colours: primaries, secondaries, greys and a few in between.
const Rgb8 Samples[] = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255},    {0, 255, 255},  {255, 255, 255},
                        {0, 0, 0},       {128, 128, 128}, {200, 120, 40}, {17, 170, 240}, {250, 250, 10}};

// Whether the conversion gives the test's own values for the profile.
bool ConvertsAs(const std::shared_ptr<const screenpick::DeviceToSrgb> &conversion, const QByteArray &icc)
{
    if (!conversion) {
        qWarning("No conversion");
        return false;
    }
    const iccreference::Reference reference(icc);
    for (const Rgb8 device : Samples) {
        const Rgb8 got = conversion->convert(device).value;
        if (!iccreference::Near(got, reference.srgb(device))) {
            qWarning("Device %s: %s instead of %s", iccreference::Text(device).constData(),
                     iccreference::Text(got).constData(), iccreference::Text(reference.srgb(device)).constData());
            return false;
        }
    }
    return true;
}

// The monitors' areas in device pixels, left to right: the runs with two monitors place the
// first (primary, first in Xinerama's order) at the left.
QList<QRect> MonitorAreas()
{
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.append(QRect(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio()));
    std::sort(areas.begin(), areas.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return areas;
}

QPoint MiddleOf(int monitor)
{
    return MonitorAreas().value(monitor).center();
}

// Whether the stand-in colord answers on what the program takes for the system bus.
bool StandInColord()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    return qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS") && bus.isConnected()
           && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ColorManager"));
}

// Gives the monitor of an output the profile in a file through colord, or none (empty).
void SetColordProfile(const QString &output, const QString &filename)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ColorManager"),
                                                       QStringLiteral("/org/freedesktop/ColorManager"),
                                                       QStringLiteral("org.zorbel.test.ColordStandIn"),
                                                       QStringLiteral("SetProfile"));
    call << output << filename;
    const QDBusMessage answer = QDBusConnection::systemBus().call(call);
    if (answer.type() != QDBusMessage::ReplyMessage)
        qFatal("The stand-in colord did not answer: %s", qPrintable(answer.errorMessage()));
}

QString FirstOutput()
{
    return QGuiApplication::primaryScreen()->name();
}

} // namespace

class TestMonitorProfiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void noProfileMeansNoConversion();
    void rootWindowProfileConverts_data();
    void rootWindowProfileConverts();
    void profileFollowedWhileRunning();
    void damagedProfileCountsAsNoneAndIsToldOnce();
    void eachMonitorItsOwnProfile();
    // With the stand-in colord.
    void colordProfileWhereTheRootWindowHasNone();
    void rootWindowProfileComesBeforeColords();
    void colordProfileThatCannotBeRead();
    void colordChangesFollowedWhileRunning();
};

void TestMonitorProfiles::init()
{
    for (const char *property : {"_ICC_PROFILE", "_ICC_PROFILE_1", "_ICC_PROFILE_2"})
        DeleteRootProfile(property);
    if (StandInColord())
        for (const QScreen *screen : QGuiApplication::screens())
            SetColordProfile(screen->name(), QString());
}

void TestMonitorProfiles::noProfileMeansNoConversion()
{
    const MonitorProfiles profiles;
    QVERIFY(!profiles.sources().isEmpty());
    for (const QString &source : profiles.sources())
        QVERIFY(source.isEmpty());
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));
}

void TestMonitorProfiles::rootWindowProfileConverts_data()
{
    QTest::addColumn<QByteArray>("icc");
    QTest::newRow("Adobe RGB (1998)") << iccreference::ReadFile(iccreference::AdobeRgbFile);
    QTest::newRow("wide gamut") << iccreference::ReadFile(iccreference::WideGamutFile);
    QTest::newRow("made Rec. 2020") << iccreference::Rec2020Gamma22();
}

void TestMonitorProfiles::rootWindowProfileConverts()
{
    QFETCH(QByteArray, icc);
    SetRootProfile("_ICC_PROFILE", icc);
    const MonitorProfiles profiles;
    QCOMPARE(profiles.sources().value(0), QStringLiteral("x11"));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), icc));
    QVERIFY(ConvertsAs(profiles.conversionAt(QPoint(0, 0)), icc));
}

void TestMonitorProfiles::profileFollowedWhileRunning()
{
    MonitorProfiles profiles;
    QSignalSpy changed(&profiles, &MonitorProfiles::changed);
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));

    const QByteArray adobe = iccreference::ReadFile(iccreference::AdobeRgbFile);
    SetRootProfile("_ICC_PROFILE", adobe);
    QVERIFY(changed.wait());
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), adobe));

    const QByteArray wide = iccreference::ReadFile(iccreference::WideGamutFile);
    SetRootProfile("_ICC_PROFILE", wide);
    QVERIFY(changed.wait());
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), wide));

    DeleteRootProfile("_ICC_PROFILE");
    QVERIFY(changed.wait());
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));
    QCOMPARE(profiles.sources().value(0), QString());
}

void TestMonitorProfiles::damagedProfileCountsAsNoneAndIsToldOnce()
{
    const QByteArray adobe = iccreference::ReadFile(iccreference::AdobeRgbFile);
    SetRootProfile("_ICC_PROFILE", adobe);
    MonitorProfiles profiles;
    QSignalSpy changed(&profiles, &MonitorProfiles::changed);
    QSignalSpy unreadable(&profiles, &MonitorProfiles::unreadable);
    QVERIFY(profiles.conversionAt(MiddleOf(0)));

    const QByteArray damaged = adobe.left(adobe.size() / 2);
    SetRootProfile("_ICC_PROFILE", damaged);
    QVERIFY(changed.wait());
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));
    QCOMPARE(unreadable.size(), 1);
    QVERIFY(!unreadable.constFirst().at(1).toString().isEmpty());

    // The same damaged profile set again is not told again; a good one afterwards proves that
    // the second change has been seen.
    SetRootProfile("_ICC_PROFILE", damaged);
    QVERIFY(changed.wait());
    SetRootProfile("_ICC_PROFILE", adobe);
    QTRY_VERIFY(profiles.conversionAt(MiddleOf(0)));
    QCOMPARE(unreadable.size(), 1);
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), adobe));

    // A property that holds no bytes is no profile either.
    SetRootProfile("_ICC_PROFILE", QByteArray());
    QTRY_VERIFY(!profiles.conversionAt(MiddleOf(0)));
    QCOMPARE(unreadable.size(), 2);
}

void TestMonitorProfiles::eachMonitorItsOwnProfile()
{
    if (QGuiApplication::screens().size() < 2)
        QSKIP("Runs with two monitors");
    const QByteArray adobe = iccreference::ReadFile(iccreference::AdobeRgbFile);
    const QByteArray wide = iccreference::ReadFile(iccreference::WideGamutFile);
    SetRootProfile("_ICC_PROFILE_1", wide);
    MonitorProfiles profiles;
    QCOMPARE(profiles.sources(), QStringList({QString(), QStringLiteral("x11")}));
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(1)), wide));

    QSignalSpy changed(&profiles, &MonitorProfiles::changed);
    SetRootProfile("_ICC_PROFILE", adobe);
    QVERIFY(changed.wait());
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), adobe));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(1)), wide));
    // Either side of the border between the two.
    const QList<QRect> areas = MonitorAreas();
    QVERIFY(ConvertsAs(profiles.conversionAt(QPoint(areas[0].right(), 10)), adobe));
    QVERIFY(ConvertsAs(profiles.conversionAt(QPoint(areas[1].left(), 10)), wide));
}

void TestMonitorProfiles::colordProfileWhereTheRootWindowHasNone()
{
    if (!StandInColord())
        QSKIP("Runs with the stand-in colord");
    SetColordProfile(FirstOutput(), iccreference::AdobeRgbFile);
    const MonitorProfiles profiles;
    QTRY_COMPARE(profiles.sources().value(0), QStringLiteral("colord"));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), iccreference::ReadFile(iccreference::AdobeRgbFile)));
}

void TestMonitorProfiles::rootWindowProfileComesBeforeColords()
{
    if (!StandInColord())
        QSKIP("Runs with the stand-in colord");
    const QByteArray wide = iccreference::ReadFile(iccreference::WideGamutFile);
    SetRootProfile("_ICC_PROFILE", wide);
    SetColordProfile(FirstOutput(), iccreference::AdobeRgbFile);
    const MonitorProfiles profiles;
    QCOMPARE(profiles.sources().value(0), QStringLiteral("x11"));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), wide));
    // Without the root window's profile, colord's serves.
    DeleteRootProfile("_ICC_PROFILE");
    QTRY_COMPARE(profiles.sources().value(0), QStringLiteral("colord"));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), iccreference::ReadFile(iccreference::AdobeRgbFile)));
}

void TestMonitorProfiles::colordProfileThatCannotBeRead()
{
    if (!StandInColord())
        QSKIP("Runs with the stand-in colord");
    QTemporaryFile damaged;
    QVERIFY(damaged.open());
    damaged.write(iccreference::ReadFile(iccreference::AdobeRgbFile).left(300));
    damaged.close();
    for (const QString &file : {QStringLiteral("/nonexistent/monitor.icc"), damaged.fileName()}) {
        SetColordProfile(FirstOutput(), file);
        MonitorProfiles profiles;
        QSignalSpy unreadable(&profiles, &MonitorProfiles::unreadable);
        QVERIFY(unreadable.wait());
        QCOMPARE(unreadable.size(), 1);
        QVERIFY(!profiles.conversionAt(MiddleOf(0)));
        QCOMPARE(profiles.unreadableProfiles().size(), 1);
        QCOMPARE(profiles.unreadableProfiles().constFirst().second, unreadable.constFirst().at(1).toString());
    }
}

// A device that colord adds, gives another default profile or removes while the program runs
// changes the monitor's conversion without a restart.
void TestMonitorProfiles::colordChangesFollowedWhileRunning()
{
    if (!StandInColord())
        QSKIP("Runs with the stand-in colord");
    const MonitorProfiles profiles;
    QCOMPARE(profiles.sources().value(0), QString());

    SetColordProfile(FirstOutput(), iccreference::AdobeRgbFile);
    QTRY_COMPARE(profiles.sources().value(0), QStringLiteral("colord"));
    QVERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), iccreference::ReadFile(iccreference::AdobeRgbFile)));

    SetColordProfile(FirstOutput(), iccreference::WideGamutFile);
    QTRY_VERIFY(ConvertsAs(profiles.conversionAt(MiddleOf(0)), iccreference::ReadFile(iccreference::WideGamutFile)));
    QCOMPARE(profiles.sources().value(0), QStringLiteral("colord"));

    SetColordProfile(FirstOutput(), QString());
    QTRY_COMPARE(profiles.sources().value(0), QString());
    QVERIFY(!profiles.conversionAt(MiddleOf(0)));
}

PICKER_GUI_TEST_MAIN(TestMonitorProfiles)
#include "tst_monitorprofiles.moc"
