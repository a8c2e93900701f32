// The pick through the monitors' ICC profiles on a real X server, with profiles the test puts
// on the root window: the main window's pick returns device or sRGB values as chosen and the
// loupe shows both where the monitor has a profile; a changed profile is followed, a damaged
// one is told in the window once and changes nothing, a portal copy is never converted; and
// the built program's --pick --colour-space srgb prints the sRGB value, notes a clipped one on
// stderr and remembers the choice. Expected values come from the test's own lcms2 transform.

#include "iccreference.h"
#include "pickerfixture.h"
#include "testenvironment.h"
#include "xserver.h"

#include "screenpick/loupe.h"
#include "screenpick/monitorprofiles.h"
#include "screenpick/pickcolourspace.h"
#include "screenpick/screenpick.h"
#include "toolkit/qtcolor.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <array>
#include <optional>

using colour::LongColor;
using screenpick::PickedValues;
using screenpick::Rgb8;

namespace {

// Device colours side by side at a fixed place of the screen: one well inside sRGB, one that
// most wide-gamut monitors show outside it, a grey.
class Patches : public QWidget {
public:
    static constexpr int Side = 100;
    static constexpr std::array<Rgb8, 3> Colors{{{200, 120, 40}, {20, 230, 30}, {128, 128, 128}}};

    Patches()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(40, 40, int(Colors.size()) * Side, Side);
    }
    // The middle of a patch in device pixels (the tests run at scale 1).
    static QPoint Middle(int patch) { return QPoint(40 + patch * Side + Side / 2, 40 + Side / 2); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int i = 0; i < int(Colors.size()); ++i)
            painter.fillRect(QRect(i * Side, 0, Side, Side), QColor(Colors[i].red, Colors[i].green, Colors[i].blue));
    }
};

LongColor Long(Rgb8 color)
{
    return colour::Compose(color.red, color.green, color.blue);
}

Rgb8 Channels(LongColor color)
{
    return {std::uint8_t(colour::RedOf(color)), std::uint8_t(colour::GreenOf(color)), std::uint8_t(colour::BlueOf(color))};
}

QString Hex(LongColor color)
{
    return QString::fromStdString(colour::HexText(color));
}

xcb_atom_t Atom(const QByteArray &name)
{
    const auto x11 = xserver::Connection();
    auto *reply = xcb_intern_atom_reply(
        x11.connection, xcb_intern_atom(x11.connection, 0, std::uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void SetRootProfile(const QByteArray &icc)
{
    const auto x11 = xserver::Connection();
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.screen->root, Atom("_ICC_PROFILE"), XCB_ATOM_CARDINAL,
                        8, std::uint32_t(icc.size()), icc.constData());
    xserver::Sync();
}

void DeleteRootProfile()
{
    const auto x11 = xserver::Connection();
    xcb_delete_property(x11.connection, x11.screen->root, Atom("_ICC_PROFILE"));
    xserver::Sync();
}

QByteArray Profile(const QString &name)
{
    if (name == QLatin1String("Adobe RGB (1998)"))
        return iccreference::ReadFile(iccreference::AdobeRgbFile);
    if (name == QLatin1String("wide gamut"))
        return iccreference::ReadFile(iccreference::WideGamutFile);
    return {};
}

// Whether the test's own transform puts the colour clearly outside sRGB (or clearly inside:
// the test's colours lie away from the edge).
bool OutsideSrgb(const iccreference::Reference &reference, Rgb8 device)
{
    const auto exact = reference.exact(device);
    return std::min({exact.red, exact.green, exact.blue}) < -0.01 || std::max({exact.red, exact.green, exact.blue}) > 1.01;
}

constexpr int ToolTimeoutMs = 15000;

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

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

Q_DECLARE_METATYPE(PickedValues)

class TestColourManagedPick : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickReturnsTheChosenValues_data();
    void pickReturnsTheChosenValues();
    void profileChangedWhileRunning();
    void damagedProfileIsToldOnceAndChangesNothing();
    void portalCopyIsNeverConverted();
    void oneShotPickPrintsSrgbAndRemembers();

private:
    QPushButton *btPick() const { return Control<QPushButton>(m_picker.get(), QStringLiteral("btPick")); }
    screenpick::ScreenPick *screenPick() const { return m_picker->findChild<screenpick::ScreenPick *>(); }
    // Opens the main window's pick, shows the loupe over a patch and picks it; gives the lines
    // the loupe showed, and the colour the window shows afterwards through `picked`.
    QStringList pickPatch(int patch, LongColor &picked);
    ProgramRun runOneShotPick(const QStringList &arguments, QPoint at);
    // Waits until the program's profiles have seen the root window's profile come or go.
    void waitForProfiles(bool present);

    Patches m_patches;
    std::unique_ptr<frmColorPicker> m_picker;
};

void TestColourManagedPick::initTestCase()
{
    m_patches.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_patches));
    // The patches have reached the screen.
    QTRY_COMPARE(xserver::ScreenImage(QRect(Patches::Middle(2), QSize(1, 1))).pixel(0, 0), qRgb(128, 128, 128));
}

void TestColourManagedPick::init()
{
    DeleteRootProfile();
    waitForProfiles(false);
    QVERIFY(screenpick::SetPickedValues(PickedValues::AsOnScreen));
    m_patches.raise();
    m_picker = StartPicker();
    // Keep the main window off the patches.
    const QRect screen = m_picker->screen()->availableGeometry();
    m_picker->move(screen.right() - m_picker->frameGeometry().width(), screen.bottom() - m_picker->frameGeometry().height());
    QTRY_VERIFY(!m_picker->frameGeometry().intersects(m_patches.geometry()));
}

void TestColourManagedPick::cleanup()
{
    m_picker.reset();
}

void TestColourManagedPick::waitForProfiles(bool present)
{
    const screenpick::MonitorProfiles &profiles = screenpick::SharedMonitorProfiles();
    QTRY_COMPARE(bool(profiles.conversionAt(Patches::Middle(0))), present);
}

QStringList TestColourManagedPick::pickPatch(int patch, LongColor &picked)
{
    QTest::mouseClick(btPick(), Qt::LeftButton);
    if (!screenPick() || !screenPick()->isOpen()) {
        QTest::qFail("The pick did not open", __FILE__, __LINE__);
        return {};
    }
    QSignalSpy hovered(screenPick(), &screenpick::ScreenPick::hovered);
    xserver::WarpPointer(Patches::Middle(patch));
    if (!hovered.wait(2000) && hovered.isEmpty())
        QTest::qFail("The pick did not follow the pointer", __FILE__, __LINE__);
    QStringList lines;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *loupe = qobject_cast<screenpick::Loupe *>(widget); loupe && loupe->isVisible())
            lines = loupe->face().colourLines;
    QSignalSpy pickedSpy(screenPick(), &screenpick::ScreenPick::picked);
    xserver::ClickButton(1);
    if (!pickedSpy.wait(2000) && pickedSpy.isEmpty())
        QTest::qFail("Nothing was picked", __FILE__, __LINE__);
    picked = ShownColor(m_picker.get());
    return lines;
}

void TestColourManagedPick::pickReturnsTheChosenValues_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<PickedValues>("choice");
    QTest::addColumn<int>("patch");
    for (const char *profile : {"none", "Adobe RGB (1998)", "wide gamut"})
        for (const auto &[choice, name] : {std::pair{PickedValues::AsOnScreen, "as on screen"}, std::pair{PickedValues::Srgb, "sRGB"}})
            for (int patch = 0; patch < int(Patches::Colors.size()); ++patch)
                QTest::addRow("%s, %s, patch %d", profile, name, patch) << QString::fromLatin1(profile) << choice << patch;
}

void TestColourManagedPick::pickReturnsTheChosenValues()
{
    QFETCH(QString, profile);
    QFETCH(PickedValues, choice);
    QFETCH(int, patch);
    const QByteArray icc = Profile(profile);
    if (!icc.isEmpty()) {
        SetRootProfile(icc);
        waitForProfiles(true);
    }
    QVERIFY(screenpick::SetPickedValues(choice));
    const Rgb8 device = Patches::Colors[std::size_t(patch)];

    LongColor picked = colour::NoColor;
    const QStringList lines = pickPatch(patch, picked);
    if (icc.isEmpty()) {
        // No profile: the values as on screen, whatever the choice, and the loupe as before.
        QCOMPARE(picked, Long(device));
        QCOMPARE(lines, QStringList{Hex(Long(device))});
        return;
    }
    const iccreference::Reference reference(icc);
    const Rgb8 srgb = reference.srgb(device);
    const Rgb8 got = Channels(picked);
    if (choice == PickedValues::Srgb)
        QVERIFY2(iccreference::Near(got, srgb), iccreference::Text(got) + " instead of " + iccreference::Text(srgb));
    else
        QCOMPARE(picked, Long(device));

    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("Screen ") + Hex(Long(device)));
    QVERIFY2(lines[1].startsWith(QStringLiteral("sRGB #")), qPrintable(lines[1]));
    const auto shownSrgb = colour::HexToColor(lines[1].mid(5, 7).toStdU32String());
    QVERIFY(shownSrgb);
    QVERIFY2(iccreference::Near(Channels(*shownSrgb), srgb), qPrintable(lines[1]));
    QCOMPARE(lines[1].endsWith(QStringLiteral(" clipped")), OutsideSrgb(reference, device));
}

void TestColourManagedPick::profileChangedWhileRunning()
{
    QVERIFY(screenpick::SetPickedValues(PickedValues::Srgb));
    const Rgb8 device = Patches::Colors[0];
    for (const char *name : {"Adobe RGB (1998)", "wide gamut"}) {
        const QByteArray icc = Profile(QString::fromLatin1(name));
        SetRootProfile(icc);
        const iccreference::Reference reference(icc);
        // The next pick sees the new profile once the program has: wait for its conversion.
        QTRY_VERIFY(screenpick::SharedMonitorProfiles().conversionAt(Patches::Middle(0))
                    && iccreference::Near(screenpick::SharedMonitorProfiles().conversionAt(Patches::Middle(0))->convert(device).value,
                                          reference.srgb(device)));
        LongColor picked = colour::NoColor;
        pickPatch(0, picked);
        QVERIFY2(iccreference::Near(Channels(picked), reference.srgb(device)), name);
    }
    DeleteRootProfile();
    waitForProfiles(false);
    LongColor picked = colour::NoColor;
    pickPatch(0, picked);
    QCOMPARE(picked, Long(device));
}

void TestColourManagedPick::damagedProfileIsToldOnceAndChangesNothing()
{
    QVERIFY(screenpick::SetPickedValues(PickedValues::Srgb));
    const QByteArray adobe = Profile(QStringLiteral("Adobe RGB (1998)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be used: the profile is damaged")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read, so its colours are taken as sRGB")));
    SetRootProfile(adobe.left(adobe.size() / 2));
    QTRY_VERIFY(!screenpick::SharedMonitorProfiles().unreadableProfiles().isEmpty());

    const auto notices = [this] { return m_picker->findChildren<QMessageBox *>(QStringLiteral("failureNotice")); };
    LongColor picked = colour::NoColor;
    pickPatch(0, picked);
    QCOMPARE(picked, Long(Patches::Colors[0]));
    QCOMPARE(notices().size(), 1);
    QVERIFY2(notices()[0]->text().contains(QStringLiteral("colour profile")), qPrintable(notices()[0]->text()));
    QVERIFY2(notices()[0]->informativeText().contains(QStringLiteral("damaged")), qPrintable(notices()[0]->informativeText()));
    pickPatch(1, picked);
    QCOMPARE(picked, Long(Patches::Colors[1]));
    QCOMPARE(notices().size(), 1);
}

void TestColourManagedPick::portalCopyIsNeverConverted()
{
    QVERIFY(screenpick::SetPickedValues(PickedValues::Srgb));
    SetRootProfile(Profile(QStringLiteral("wide gamut")));
    waitForProfiles(true);
    // The desktop's image as the portal would hand it.
    m_picker->setScreenCapture([](const QList<screenpick::Monitor> &monitors) -> screenpick::CopyResult {
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        return screenpick::CopyFromDesktopImage(xserver::ScreenImage(QRect(QPoint(0, 0), size)), monitors,
                                                QStringLiteral("portal"));
    });
    LongColor picked = colour::NoColor;
    const QStringList lines = pickPatch(0, picked);
    QCOMPARE(picked, Long(Patches::Colors[0]));
    QVERIFY(!lines.join(QLatin1Char(' ')).contains(QStringLiteral("sRGB")));
}

ProgramRun TestColourManagedPick::runOneShotPick(const QStringList &arguments, QPoint at)
{
    ProgramRun run;
    QProcess program;
    auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    program.start(QStringLiteral(PICKER_PROGRAM), arguments); // the test's settings folder
    if (!program.waitForStarted())
        return run;
    if (!Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                  QString::number(program.processId())}))
        return run;
    // A click that came before the pick took the pointer is simply given again.
    bool ended = false;
    for (int attempt = 0; attempt < 10 && !ended; ++attempt) {
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        ended = program.waitForFinished(1000);
    }
    if (ended && program.exitStatus() == QProcess::NormalExit)
        run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

void TestColourManagedPick::oneShotPickPrintsSrgbAndRemembers()
{
    m_picker.reset(); // the one-shot pick runs alone
    const QByteArray adobe = Profile(QStringLiteral("Adobe RGB (1998)"));
    SetRootProfile(adobe);
    const iccreference::Reference reference(adobe);

    const Rgb8 inside = Patches::Colors[0];
    QVERIFY(!OutsideSrgb(reference, inside));
    ProgramRun run = runOneShotPick({QStringLiteral("--pick"), QStringLiteral("--colour-space"), QStringLiteral("srgb")},
                                    Patches::Middle(0));
    QCOMPARE(run.exitCode, 0);
    auto printed = colour::HexToColor(run.out.trimmed().toStdU32String());
    QVERIFY2(printed && run.out.endsWith(QLatin1Char('\n')), qPrintable(run.out));
    QVERIFY2(iccreference::Near(Channels(*printed), reference.srgb(inside)), qPrintable(run.out));
    QVERIFY2(!run.err.contains(QStringLiteral("outside sRGB")), qPrintable(run.err));

    // Remembered: the next pick converts without the option, and notes a clipped colour on
    // stderr while stdout keeps the colour alone.
    const Rgb8 outside = Patches::Colors[1];
    QVERIFY(OutsideSrgb(reference, outside));
    run = runOneShotPick({QStringLiteral("--pick")}, Patches::Middle(1));
    QCOMPARE(run.exitCode, 0);
    printed = colour::HexToColor(run.out.trimmed().toStdU32String());
    QVERIFY2(printed && run.out == Hex(*printed) + QLatin1Char('\n'), qPrintable(run.out));
    QVERIFY2(iccreference::Near(Channels(*printed), reference.srgb(outside)), qPrintable(run.out));
    QVERIFY2(run.err.contains(Hex(Long(outside)) + QStringLiteral(" on the screen lies outside sRGB")), qPrintable(run.err));

    run = runOneShotPick({QStringLiteral("--colour-space=device"), QStringLiteral("--pick")}, Patches::Middle(1));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, Hex(Long(outside)) + QLatin1Char('\n'));
    QVERIFY2(!run.err.contains(QStringLiteral("outside sRGB")), qPrintable(run.err));
}

PICKER_GUI_TEST_MAIN(TestColourManagedPick)
#include "tst_colourmanagedpick.moc"
