// Picking a colour from the screen under a real X server: the pick windows over a still copy of
// the desktop, the live display while the pointer moves over it, the pick with any button or
// key, Escape, the loupe, every monitor, exact device pixels at scale 2, and a copy that fails.
// The pointer, buttons and keys are the server's own (XTEST), as a user's devices drive them.

#include "pickerfixture.h"
#include "knowncolours.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "resources/pictures.h"
#include "screenpick/loupe.h"
#include "screenpick/screenpick.h"
#include "toolkit/windowsettings.h"
#include "xserver.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <array>
#include <memory>

using colour::LongColor;

namespace {

using namespace known;

// A top-level window of four solid quadrants (top-left, top-right, bottom-left, bottom-right)
// at a fixed place left of and above the main window, which start-up centres on the screen.
class Quadrants : public QWidget {
public:
    static constexpr int Side = 120;

    Quadrants()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(40, 40, 2 * Side, 2 * Side);
    }
    void setColors(const std::array<LongColor, 4> &colors)
    {
        m_colors = colors;
        update();
    }
    // The screen position of a pixel of a quadrant, counted from the quadrant's top-left.
    QPoint screenPoint(int quadrant, QPoint offset = QPoint(Side / 2, Side / 2)) const
    {
        return geometry().topLeft() + QPoint(quadrant % 2 * Side, quadrant / 2 * Side) + offset;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int quadrant = 0; quadrant < 4; ++quadrant)
            painter.fillRect(QRect(quadrant % 2 * Side, quadrant / 2 * Side, Side, Side),
                             toolkit::ToQColor(m_colors[quadrant]));
    }

private:
    std::array<LongColor, 4> m_colors = KnownColors;
};

LongColor ColorOf(QRgb pixel)
{
    return toolkit::FromQColor(QColor(pixel));
}

// What the screen shows at a device pixel.
LongColor ScreenPixel(QPoint position)
{
    const QImage pixel = xserver::ScreenImage(QRect(position, QSize(1, 1)));
    return pixel.isNull() ? colour::NoColor : ColorOf(pixel.pixel(0, 0));
}

// The open pick windows, one a monitor.
QList<QWindow *> OpenPickWindows()
{
    QList<QWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("frmScreen") && window->isVisible())
            windows.append(window);
    return windows;
}

// The pick window over the primary screen.
QWindow *OpenPickWindow()
{
    for (QWindow *window : OpenPickWindows())
        if (window->screen() == QGuiApplication::primaryScreen())
            return window;
    return nullptr;
}

// The window the server shows at a point of the screen.
QWindow *WindowAt(QPoint position)
{
    return QGuiApplication::topLevelAt(position);
}

// A point of the primary screen in device pixels.
QPoint Device(QPoint logical)
{
    return logical * QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The pick's loupe while it shows.
screenpick::Loupe *ShownLoupe()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *loupe = qobject_cast<screenpick::Loupe *>(widget); loupe && loupe->isVisible())
            return loupe;
    return nullptr;
}

} // namespace

class TestScreenPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickWindowShowsStillCopyBehindMainWindow();
    void pick_data();
    void pick();
    void pickReadsTheCopyNotTheLiveScreen_data();
    void pickReadsTheCopyNotTheLiveScreen();
    void captureRunsUnderBusyPointer_data();
    void captureRunsUnderBusyPointer();
    void pickWindowClosedWithoutPickReenablesButton();
    void closingMainWindowEndsProgramWithPickWindow();

    void copyMethodFollowsTheEnvironment();
    void arrowsMovePointerByDevicePixels_data();
    void arrowsMovePointerByDevicePixels();
    void enterAndSpacePickAsAClick_data();
    void enterAndSpacePickAsAClick();
    void escapeRestoresWhatWasShown();
    void detailsAndLoupeFollowTheHover();
    void loupeShowsTheCopyAroundTheHotSpot_data();
    void loupeShowsTheCopyAroundTheHotSpot();

    // Run on a desktop of two monitors.
    void pickOnEveryMonitor_data();
    void pickOnEveryMonitor();
    // Run at QT_SCALE_FACTOR=2 on a checkerboard of single pixels.
    void exactDevicePixels_data();
    void exactDevicePixels();

    void zoomByKeysAndWheel_data();
    void zoomByKeysAndWheel();
    void apertureAveragesTheSquare_data();
    void apertureAveragesTheSquare();
    void zoomAndApertureAreRemembered();
    // Run on a checkerboard of single pixels (PICK_TEST_CHECKERBOARD=1) with monitors in any
    // layout and at any scale.
    void everyDevicePixelOnEveryMonitor();

private:
    QPushButton *btPick() const { return Control<QPushButton>(m_picker.get(), QStringLiteral("btPick")); }
    screenpick::ScreenPick *screenPick() const { return m_picker->findChild<screenpick::ScreenPick *>(); }
    // Clicks btPick and returns the pick window it opened over the primary screen, exposed.
    QPointer<QWindow> clickPick();
    // Moves the real pointer to a device pixel over the pick and waits for the display to follow.
    void hoverAt(QPoint device);
    // Moves the real pointer there and clicks a real button.
    void pickAt(QPoint device, int button = 1, std::initializer_list<xcb_keysym_t> held = {});
    // Moves the real pointer there and clicks the pick window where the pointer is, whatever
    // lies in front of it on the screen.
    void pickThroughWindowAt(QPoint device);
    // Presses a real key and waits until the pick has answered it.
    void typeKey(xcb_keysym_t key, std::initializer_list<xcb_keysym_t> held = {});

    Quadrants m_known;
    std::unique_ptr<frmColorPicker> m_picker;
};

void TestScreenPick::initTestCase()
{
    QVERIFY(QGuiApplication::primaryScreen());
    m_known.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_known));
}

void TestScreenPick::init()
{
    // Each test starts with the usual zoom and aperture.
    QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker")).remove(QStringLiteral("Pick"));
    m_known.setColors(KnownColors);
    m_known.show();
    m_known.raise();
    m_picker = StartPicker();
    if (m_picker->geometry().intersects(m_known.geometry())) {
        // At a large scale the centred main window reaches the known window: move it aside.
        const QRect screen = m_picker->screen()->availableGeometry();
        m_picker->move(screen.right() - m_picker->frameGeometry().width(), screen.top());
        QTRY_VERIFY(!m_picker->geometry().intersects(m_known.geometry()));
        QVERIFY(QTest::qWaitForWindowExposed(m_picker.get()));
    }
    QVERIFY(!m_picker->geometry().intersects(m_known.geometry()));
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        QTRY_COMPARE(ScreenPixel(m_known.screenPoint(quadrant) * m_known.devicePixelRatio()), KnownColors[quadrant]);
}

void TestScreenPick::cleanup()
{
    m_picker.reset();
    QTRY_VERIFY(!OpenPickWindow());
}

QPointer<QWindow> TestScreenPick::clickPick()
{
    QTest::mouseClick(btPick(), Qt::LeftButton);
    QPointer<QWindow> pickWindow = OpenPickWindow();
    for (QWindow *window : OpenPickWindows())
        if (!QTest::qWaitForWindowExposed(window))
            QTest::qFail("A pick window was not exposed", __FILE__, __LINE__);
    return pickWindow;
}

void TestScreenPick::hoverAt(QPoint device)
{
    // The server reports no move to where the pointer already is: first a neighbour on the
    // same monitor, shown.
    bool leftIsCovered = false;
    for (const screenpick::Monitor &monitor : screenpick::DesktopMonitors())
        leftIsCovered = leftIsCovered || monitor.deviceArea.contains(device - QPoint(1, 0));
    const QPoint neighbour = device + QPoint(leftIsCovered ? -1 : 1, 0);
    xserver::WarpPointer(neighbour);
    QTRY_COMPARE(screenPick()->shownAt(), (screenpick::DevicePoint{neighbour.x(), neighbour.y()}));
    QSignalSpy hovered(screenPick(), &screenpick::ScreenPick::hovered);
    xserver::WarpPointer(device);
    QVERIFY(hovered.wait(2000) || !hovered.isEmpty());
    QCOMPARE(screenPick()->pointerPosition(), (screenpick::DevicePoint{device.x(), device.y()}));
}

void TestScreenPick::pickAt(QPoint device, int button, std::initializer_list<xcb_keysym_t> held)
{
    xserver::WarpPointer(device);
    QSignalSpy picked(screenPick(), &screenpick::ScreenPick::picked);
    xserver::ClickButton(button, held);
    QVERIFY(picked.wait(2000) || !picked.isEmpty());
}

void TestScreenPick::pickThroughWindowAt(QPoint device)
{
    xserver::WarpPointer(device);
    QWindow *pickWindow = OpenPickWindow();
    QTest::mouseClick(pickWindow, Qt::LeftButton, Qt::NoModifier, pickWindow->mapFromGlobal(device));
}

void TestScreenPick::typeKey(xcb_keysym_t key, std::initializer_list<xcb_keysym_t> held)
{
    // Each caller waits for what the key does.
    xserver::TypeKey(key, held);
}

void TestScreenPick::pickWindowShowsStillCopyBehindMainWindow()
{
    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);
    QVERIFY(!btPick()->isEnabled());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(pickWindow->geometry(), screen);
    QVERIFY(pickWindow->flags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(pickWindow->type(), Qt::Tool); // keeps it out of the task bar
    QCOMPARE(pickWindow->cursor().hotSpot(), resources::PickPointerHotSpot);
    QCOMPARE(pickWindow->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             resources::PickPointerImage().convertToFormat(QImage::Format_ARGB32));

    // The copy is shown 1:1 from the top-left: the known window's outermost pixels sit where
    // the known window was, even after the known window itself has changed under the copy.
    m_known.setColors({Grass, Grass, Grass, Grass});
    m_known.repaint();
    xserver::Sync(); // the server has drawn what the repaint sent it
    const QPoint last(Quadrants::Side - 1, Quadrants::Side - 1);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (const QPoint offset : {QPoint(0, 0), last}) {
            const QPoint point = m_known.screenPoint(quadrant, offset);
            QCOMPARE(ScreenPixel(point), KnownColors[quadrant]);
        }
    }

    // The main window stays in front and usable, and comes back in front whenever the pick
    // window becomes active.
    QWindow *mainWindow = m_picker->windowHandle();
    const QPoint mainWindowCentre = m_picker->geometry().center();
    QTRY_COMPARE(WindowAt(mainWindowCentre), mainWindow);
    QCOMPARE(WindowAt(m_known.screenPoint(0)), pickWindow.data());
    m_picker->lower();
    QTRY_COMPARE(WindowAt(mainWindowCentre), pickWindow.data());
    pickWindow->requestActivate();
    QTRY_COMPARE(WindowAt(mainWindowCentre), mainWindow);
    QTRY_COMPARE(QApplication::activeWindow(), m_picker.get());

    // Every move over the copy shows the colour of the very pixel under the pointer; none picks.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (const QPoint offset : {QPoint(0, 0), last}) {
            hoverAt(m_known.screenPoint(quadrant, offset));
            QCOMPARE(ShownColor(m_picker.get()), KnownColors[quadrant]);
        }
    }
    QVERIFY(pickWindow);
    QVERIFY(pickWindow->isVisible());
    QVERIFY(!btPick()->isEnabled());
}

void TestScreenPick::pick_data()
{
    QTest::addColumn<int>("quadrant");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<LongColor>("expected");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");

    const QList<int> none;
    QTest::newRow("left button") << 0 << 1 << none << false << Crimson << "5906120" << "#C81E5A" << "200,30,90";
    QTest::newRow("right button with Shift") << 1 << 3 << QList<int>{xserver::Shift} << false << Sky << "15769620"
                                             << "#14A0F0" << "20,160,240";
    QTest::newRow("middle button with Ctrl+Alt")
        << 2 << 2 << QList<int>{xserver::Control, xserver::Alt} << false << Orange << "491770" << "#FA8007"
        << "250,128,7";
    QTest::newRow("web safe") << 0 << 1 << none << true << colour::Compose(153, 0, 51) << "3342489" << "#990033"
                              << "153,0,51";
    QTest::newRow("web safe, top of the range") << 2 << 3 << none << true << colour::Compose(204, 102, 0) << "26316"
                                                << "#CC6600" << "204,102,0";
}

void TestScreenPick::pick()
{
    QFETCH(int, quadrant);
    QFETCH(int, button);
    QFETCH(QList<int>, modifiers);
    QFETCH(bool, webSafe);
    QFETCH(LongColor, expected);

    if (webSafe)
        QTest::mouseClick(Control<QRadioButton>(m_picker.get(), QStringLiteral("opModify2")), Qt::LeftButton);

    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);
    const QPoint point = m_known.screenPoint(quadrant);
    hoverAt(point);
    QCOMPARE(ShownColor(m_picker.get()), expected);
    QVERIFY(!btPick()->isEnabled());

    switch (modifiers.size()) {
    case 0:
        pickAt(point, button);
        break;
    case 1:
        pickAt(point, button, {xcb_keysym_t(modifiers[0])});
        break;
    default:
        pickAt(point, button, {xcb_keysym_t(modifiers[0]), xcb_keysym_t(modifiers[1])});
        break;
    }

    QCOMPARE(ShownColor(m_picker.get()), expected);
    QTEST(Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol0"))->text(), "decimal");
    QTEST(Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol1"))->text(), "hex");
    QTEST(Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol2"))->text(), "rgb");
    QCOMPARE(Control<QScrollBar>(m_picker.get(), QStringLiteral("scColor0"))->value(), colour::RedOf(expected));
    QCOMPARE(Control<QScrollBar>(m_picker.get(), QStringLiteral("scColor1"))->value(), colour::GreenOf(expected));
    QCOMPARE(Control<QScrollBar>(m_picker.get(), QStringLiteral("scColor2"))->value(), colour::BlueOf(expected));
    QVERIFY(btPick()->isEnabled());
    QTRY_VERIFY(pickWindow.isNull());
}

void TestScreenPick::pickReadsTheCopyNotTheLiveScreen_data()
{
    QTest::addColumn<bool>("changeMainWindow");

    QTest::newRow("another window changes in front of the copy") << false;
    QTest::newRow("the main window shows another colour") << true;
}

// What the screen shows after the click on btPick is never picked: only the copy is.
void TestScreenPick::pickReadsTheCopyNotTheLiveScreen()
{
    QFETCH(bool, changeMainWindow);
    const LongColor shownAtClick = colour::Compose(17, 34, 51);
    const QPoint swatch = Control<QWidget>(m_picker.get(), QStringLiteral("lbColor"))->geometry().center();
    const QPoint swatchOnScreen = m_picker->mapToGlobal(swatch);
    m_picker->ShowColors(shownAtClick);
    QTRY_COMPARE(ScreenPixel(swatchOnScreen), shownAtClick);

    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);

    QPoint point;
    LongColor expected = colour::NoColor;
    LongColor nowOnScreen = colour::NoColor;
    if (changeMainWindow) {
        // Moving over the copy changes the big swatch on the real screen.
        hoverAt(m_known.screenPoint(1));
        QCOMPARE(ShownColor(m_picker.get()), Sky);
        point = swatchOnScreen;
        expected = shownAtClick;
        nowOnScreen = Sky;
    } else {
        m_known.setColors({Grass, Orange, Sky, Crimson});
        m_known.raise();
        point = m_known.screenPoint(0);
        expected = Crimson;
        nowOnScreen = Grass;
    }
    QTRY_COMPARE(ScreenPixel(point), nowOnScreen);

    pickThroughWindowAt(point);
    QCOMPARE(ShownColor(m_picker.get()), expected);
}

void TestScreenPick::captureRunsUnderBusyPointer_data()
{
    QTest::addColumn<bool>("captureFails");

    QTest::newRow("capture succeeds") << false;
    QTest::newRow("capture fails") << true;
}

void TestScreenPick::captureRunsUnderBusyPointer()
{
    QFETCH(bool, captureFails);
    const QString reason = QStringLiteral("The X server ran out of memory.");
    int shapeDuringCapture = -1;
    m_picker->setScreenCapture([&](const QList<screenpick::Monitor> &monitors) {
        const QCursor *busy = QApplication::overrideCursor();
        shapeDuringCapture = busy ? busy->shape() : -1;
        return captureFails ? screenpick::CopyResult(reason) : screenpick::CopyDesktop(monitors);
    });
    const LongColor before = ShownColor(m_picker.get());
    if (captureFails) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot pick from the screen: .+")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be copied")));
    }

    QPointer<QWindow> pickWindow = clickPick();

    QCOMPARE(shapeDuringCapture, int(Qt::WaitCursor));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(pickWindow.isNull(), captureFails);
    QCOMPARE(btPick()->isEnabled(), captureFails);
    QCOMPARE(ShownColor(m_picker.get()), before);
    // The user is told why, in the window, each time it fails, by one notice.
    const auto notices = [this] { return m_picker->findChildren<QMessageBox *>(QStringLiteral("failureNotice")); };
    QCOMPARE(notices().size(), captureFails ? 1 : 0);
    if (captureFails) {
        QVERIFY2(notices()[0]->informativeText().contains(reason), qPrintable(notices()[0]->informativeText()));
        QCOMPARE(OpenPickWindow(), nullptr);
        QVERIFY(!ShownLoupe());
        const QPointer<QMessageBox> first = notices()[0];
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot pick from the screen: .+")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be copied")));
        clickPick();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(notices().size(), 1);
        QVERIFY2(notices()[0]->informativeText().contains(reason), qPrintable(notices()[0]->informativeText()));
        QVERIFY(notices()[0]->isVisible());
        QVERIFY(btPick()->isEnabled());
    }
}

// A window system may close the pick window itself (Alt+F4 under some window managers).
void TestScreenPick::pickWindowClosedWithoutPickReenablesButton()
{
    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);
    pickWindow->close();
    QTRY_VERIFY(pickWindow.isNull());
    QVERIFY(btPick()->isEnabled());
    QVERIFY(OpenPickWindows().isEmpty());

    pickWindow = clickPick();
    QVERIFY(pickWindow);
    QVERIFY(!btPick()->isEnabled());
}

void TestScreenPick::closingMainWindowEndsProgramWithPickWindow()
{
    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);

    QTimer::singleShot(0, m_picker.get(), [this] { m_picker->close(); });
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    hang.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(pickWindow.isNull());
}

// The X server keeps the copy unless told to copy through Qt.
void TestScreenPick::copyMethodFollowsTheEnvironment()
{
    QVERIFY(clickPick());
    const bool forced = qgetenv("ZORBEL_SCREEN_COPY") == "qt";
    QCOMPARE(screenPick()->copyMethodUsed(), forced ? QStringLiteral("qt") : QStringLiteral("x11"));
}

void TestScreenPick::arrowsMovePointerByDevicePixels_data()
{
    // From the corner where the known window's four quadrants meet, in device pixels.
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<LongColor>("shownAfter");

    QTest::newRow("Right over the edge") << QPoint(-1, -60) << int(xserver::Right) << false << QPoint(1, 0) << Sky;
    QTest::newRow("Down over the edge") << QPoint(-60, -1) << int(xserver::Down) << false << QPoint(0, 1) << Orange;
    QTest::newRow("Left back over the edge") << QPoint(0, -60) << int(xserver::Left) << false << QPoint(-1, 0)
                                             << Crimson;
    QTest::newRow("Up back over the edge") << QPoint(5, 0) << int(xserver::Up) << false << QPoint(0, -1) << Sky;
    QTest::newRow("Shift+Right, ten") << QPoint(-10, -60) << int(xserver::Right) << true << QPoint(10, 0) << Sky;
    QTest::newRow("Shift+Right, not eleven") << QPoint(-11, -60) << int(xserver::Right) << true << QPoint(10, 0)
                                             << Crimson;
    QTest::newRow("Shift+Up, ten") << QPoint(-60, 9) << int(xserver::Up) << true << QPoint(0, -10) << Crimson;
}

void TestScreenPick::arrowsMovePointerByDevicePixels()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPoint, move);
    QFETCH(LongColor, shownAfter);

    QVERIFY(clickPick());
    const QPoint from = Device(m_known.screenPoint(3, QPoint(0, 0))) + start;
    hoverAt(from);
    QSignalSpy hovered(screenPick(), &screenpick::ScreenPick::hovered);
    if (shift)
        typeKey(xcb_keysym_t(key), {xserver::Shift});
    else
        typeKey(xcb_keysym_t(key));

    QTRY_COMPARE(xserver::Pointer(), from + move);
    QTRY_VERIFY(!hovered.isEmpty());
    QCOMPARE(ShownColor(m_picker.get()), shownAfter);
    QVERIFY(ShownLoupe());
    QVERIFY(OpenPickWindow()); // a nudge never picks
    QVERIFY(!btPick()->isEnabled());
}

void TestScreenPick::enterAndSpacePickAsAClick_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Enter") << int(xserver::Return);
    QTest::newRow("keypad Enter") << int(xserver::KeypadEnter);
    QTest::newRow("Space") << int(xserver::Space);
}

void TestScreenPick::enterAndSpacePickAsAClick()
{
    QFETCH(int, key);
    QTest::mouseClick(Control<QRadioButton>(m_picker.get(), QStringLiteral("opModify2")), Qt::LeftButton);
    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);
    hoverAt(Device(m_known.screenPoint(2)));
    // The main window has the focus, yet the key goes to the pick.
    QCOMPARE(QApplication::activeWindow(), m_picker.get());
    QSignalSpy picked(screenPick(), &screenpick::ScreenPick::picked);

    typeKey(xcb_keysym_t(key));

    QTRY_COMPARE(picked.count(), 1);
    QCOMPARE(ShownColor(m_picker.get()), colour::Compose(204, 102, 0)); // Orange, web safe
    QCOMPARE(Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol1"))->text(), QStringLiteral("#CC6600"));
    QVERIFY(btPick()->isEnabled());
    QTRY_VERIFY(pickWindow.isNull());
    QVERIFY(!ShownLoupe());
}

void TestScreenPick::escapeRestoresWhatWasShown()
{
    const LongColor before = colour::Compose(17, 34, 51);
    m_picker->ShowColors(before);
    const LongColor currentBefore = m_picker->currentColor();
    const QString hexBefore = Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol1"))->text();
    QPointer<QWindow> pickWindow = clickPick();
    QVERIFY(pickWindow);
    hoverAt(m_known.screenPoint(1));
    QCOMPARE(ShownColor(m_picker.get()), Sky);
    QCOMPARE(m_picker->currentColor(), Sky);
    QSignalSpy cancelled(screenPick(), &screenpick::ScreenPick::cancelled);

    typeKey(xserver::Escape);

    QTRY_COMPARE(cancelled.count(), 1);
    QCOMPARE(ShownColor(m_picker.get()), before);
    QCOMPARE(m_picker->currentColor(), currentBefore);
    QCOMPARE(Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol1"))->text(), hexBefore);
    QCOMPARE(Control<QScrollBar>(m_picker.get(), QStringLiteral("scColor2"))->value(), colour::BlueOf(before));
    QVERIFY(btPick()->isEnabled());
    QTRY_VERIFY(pickWindow.isNull());
    QVERIFY(!ShownLoupe());

    // The keyboard is the main window's again: typed keys reach its focused field.
    auto *decimal = Control<QLineEdit>(m_picker.get(), QStringLiteral("txCol0"));
    decimal->setFocus();
    decimal->selectAll();
    QTRY_VERIFY(decimal->hasFocus());
    typeKey(0x32); // "2"
    typeKey(0x35); // "5"
    typeKey(0x35);
    typeKey(xserver::Return);
    QTRY_COMPARE(ShownColor(m_picker.get()), colour::Compose(255, 0, 0));
}

// While the pointer moves over the pick, the colour details follow it and the loupe writes the
// colour in the copy form.
void TestScreenPick::detailsAndLoupeFollowTheHover()
{
    QVERIFY(toolkit::SetCopyForm(colour::Form::CssRgb));
    QTest::keyClick(m_picker.get(), Qt::Key_I, Qt::ControlModifier);
    auto *details = m_picker->findChild<QWidget *>(QStringLiteral("frmDetails"));
    QVERIFY(details);
    QVERIFY(QTest::qWaitForWindowExposed(details));
    auto *hex = Control<QLineEdit>(details, QStringLiteral("formText_hex"));
    m_picker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_picker.get()));
    QVERIFY(clickPick());
    // The details stay in sight in front of the copy, as the main window does.
    QTRY_COMPARE(WindowAt(details->geometry().center()), details->windowHandle());
    for (int quadrant : {1, 3}) {
        hoverAt(m_known.screenPoint(quadrant) * m_known.devicePixelRatio());
        QCOMPARE(hex->text(), QString::fromStdString(colour::HexText(KnownColors[quadrant])));
        const screenpick::Loupe *loupe = ShownLoupe();
        QVERIFY(loupe);
        QCOMPARE(loupe->face().colourLines.value(0), toolkit::FormText(colour::Form::CssRgb, KnownColors[quadrant]));
    }
    typeKey(xserver::Escape);
    QTRY_VERIFY(btPick()->isEnabled());
    QVERIFY(toolkit::SetCopyForm(colour::Form::Hex));
}

void TestScreenPick::loupeShowsTheCopyAroundTheHotSpot_data()
{
    QTest::addColumn<QString>("where");

    QTest::newRow("inside, on an edge between colours") << QStringLiteral("edge");
    QTest::newRow("bottom-right corner of the monitor") << QStringLiteral("bottom-right");
    QTest::newRow("top-left corner of the monitor") << QStringLiteral("top-left");
    QTest::newRow("right edge of the monitor") << QStringLiteral("right");
}

void TestScreenPick::loupeShowsTheCopyAroundTheHotSpot()
{
    QFETCH(QString, where);
    const screenpick::Monitor primary = screenpick::DesktopMonitors().first();
    const QRect monitor = primary.deviceArea;
    const QImage truth = xserver::ScreenImage(QRect(0, 0, monitor.right() + 1, monitor.bottom() + 1));

    QVERIFY(clickPick());
    QPoint hotSpot;
    if (where == QLatin1String("edge"))
        hotSpot = m_known.screenPoint(0, QPoint(Quadrants::Side - 2, Quadrants::Side - 3)) * primary.scale;
    else if (where == QLatin1String("bottom-right"))
        hotSpot = monitor.bottomRight();
    else if (where == QLatin1String("top-left"))
        hotSpot = monitor.topLeft();
    else
        hotSpot = QPoint(monitor.right() - 3, monitor.bottom() - 100);
    hoverAt(hotSpot);

    screenpick::Loupe *loupe = ShownLoupe();
    QVERIFY(loupe);
    // The loupe is on the screen once its centre cell shows the hot spot's colour.
    const screenpick::LoupeLayout centreLayout = loupe->layout();
    const screenpick::DevicePoint centreCell = centreLayout.cellOrigin(centreLayout.cells / 2, centreLayout.cells / 2);
    QTRY_COMPARE(ScreenPixel(xserver::DeviceGeometry(loupe->windowHandle()->winId()).topLeft()
                             + QPoint(centreCell.x + centreLayout.cellSide / 2, centreCell.y + centreLayout.cellSide / 2)),
                 ColorOf(truth.pixel(hotSpot)));
    const QRect placed = xserver::DeviceGeometry(loupe->windowHandle()->winId());
    QVERIFY2(monitor.contains(placed), qPrintable(QStringLiteral("the loupe leaves the monitor: %1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    QVERIFY2(!placed.contains(hotSpot), "the loupe covers the hot spot");

    // Each cell is a square of the copied pixel at its offset from the hot spot, at least 8 x 8
    // screen pixels where the centre's frame does not reach; the loupe shows it once it has
    // repainted for this hot spot.
    const screenpick::LoupeLayout layout = loupe->layout();
    QVERIFY(layout.cells >= 9);
    const int half = layout.cells / 2;
    QImage shown;
    const auto firstMismatch = [&]() -> QString {
        shown = xserver::ScreenImage(placed);
        for (int row = 0; row < layout.cells; ++row) {
            for (int column = 0; column < layout.cells; ++column) {
                const QPoint source = hotSpot + QPoint(column - half, row - half);
                if (!monitor.contains(source))
                    continue;
                const LongColor expected = ColorOf(truth.pixel(source));
                const screenpick::DevicePoint origin = layout.cellOrigin(column, row);
                const int x0 = origin.x + (column == half + 1 ? layout.cellSide - 8 : 0);
                const int y0 = origin.y + (row == half + 1 ? layout.cellSide - 8 : 0);
                for (int y = y0; y < y0 + 8; ++y)
                    for (int x = x0; x < x0 + 8; ++x)
                        if (ColorOf(shown.pixel(x, y)) != expected)
                            return QStringLiteral("cell %1,%2 at %3,%4").arg(column).arg(row).arg(x).arg(y);
            }
        }
        return {};
    };
    QTRY_COMPARE(firstMismatch(), QString());
    // The centre pixel is framed in a colour that stands out against it.
    const LongColor centre = ColorOf(truth.pixel(hotSpot));
    const screenpick::DevicePoint middle = layout.cellOrigin(half, half);
    const LongColor frame = ColorOf(shown.pixel(middle.x - 1, middle.y + layout.cellSide / 2));
    QCOMPARE(frame, screenpick::ContrastingColor(centre));
    QCOMPARE(ShownColor(m_picker.get()), centre);
}

void TestScreenPick::pickOnEveryMonitor_data()
{
    QTest::addColumn<int>("monitor");
    QTest::addColumn<LongColor>("color");

    QTest::newRow("primary monitor") << 0 << Crimson;
    QTest::newRow("second monitor") << 1 << Grass;
}

void TestScreenPick::pickOnEveryMonitor()
{
    QFETCH(int, monitor);
    QFETCH(LongColor, color);
    const QList<screenpick::Monitor> monitors = screenpick::DesktopMonitors();
    if (monitors.size() < 2)
        QSKIP("needs a desktop of two monitors");

    // A window of one colour in the middle of each monitor, counting the clicks it gets.
    struct Target : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    };
    std::array<Target, 2> targets;
    for (int i = 0; i < 2; ++i) {
        QPalette palette;
        palette.setColor(QPalette::Window, toolkit::ToQColor(i == 0 ? Crimson : Grass));
        targets[i].setPalette(palette);
        targets[i].setAutoFillBackground(true);
        targets[i].setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        targets[i].setGeometry(QRect(monitors[i].screen->geometry().topLeft() + QPoint(100, 100), QSize(100, 100)));
        targets[i].show();
        QVERIFY(QTest::qWaitForWindowExposed(&targets[i]));
    }
    const QPoint point = monitors[monitor].deviceArea.topLeft() + QPoint(150, 150) * monitors[monitor].scale;
    QTRY_COMPARE(ScreenPixel(point), color);

    QVERIFY(clickPick());
    const QList<QWindow *> windows = OpenPickWindows();
    QCOMPARE(windows.size(), monitors.size());
    for (const screenpick::Monitor &each : monitors) {
        const auto covering = std::count_if(windows.cbegin(), windows.cend(), [&](const QWindow *window) {
            return xserver::DeviceGeometry(window->winId()) == each.deviceArea;
        });
        QCOMPARE(covering, 1);
    }
    // The copy shows on this monitor too: the target changes underneath, the screen does not.
    targets[monitor].setPalette(QPalette(toolkit::ToQColor(Sky)));
    targets[monitor].repaint();
    xserver::Sync(); // the server has drawn what the repaint sent it
    QCOMPARE(ScreenPixel(point), color);

    hoverAt(point);
    QCOMPARE(ShownColor(m_picker.get()), color);
    QVERIFY(ShownLoupe());
    QVERIFY(monitors[monitor].deviceArea.contains(xserver::DeviceGeometry(ShownLoupe()->windowHandle()->winId())));

    pickAt(point);
    QCOMPARE(ShownColor(m_picker.get()), color);
    QCOMPARE(targets[monitor].presses, 0); // the click did not fall through
    QVERIFY(btPick()->isEnabled());
    QTRY_VERIFY(OpenPickWindows().isEmpty());
}

void TestScreenPick::exactDevicePixels_data()
{
    QTest::addColumn<QPoint>("pixel");

    QTest::newRow("odd, even") << QPoint(1001, 1000);
    QTest::newRow("even, even") << QPoint(1002, 1000);
    QTest::newRow("even, odd") << QPoint(1000, 1001);
    QTest::newRow("odd, odd") << QPoint(1001, 1001);
    QTest::newRow("last pixel of the screen") << QPoint(1279, 1023);
}

// The root window is a checkerboard of single device pixels: white where x + y is odd.
void TestScreenPick::exactDevicePixels()
{
    QFETCH(QPoint, pixel);
    if (QGuiApplication::primaryScreen()->devicePixelRatio() < 2)
        QSKIP("needs QT_SCALE_FACTOR=2 on a checkerboard root window");
    const auto expectedAt = [](QPoint at) { return (at.x() + at.y()) % 2 ? White : Black; };
    QCOMPARE(ScreenPixel(pixel), expectedAt(pixel));

    QVERIFY(clickPick());
    hoverAt(pixel);
    QCOMPARE(ShownColor(m_picker.get()), expectedAt(pixel));
    // One device pixel on is the other colour; the keys get there, where logical moves cannot.
    typeKey(xserver::Left);
    QTRY_COMPARE(xserver::Pointer(), pixel - QPoint(1, 0));
    QTRY_COMPARE(ShownColor(m_picker.get()), expectedAt(pixel - QPoint(1, 0)));
    typeKey(xserver::Right);
    QTRY_COMPARE(xserver::Pointer(), pixel);
    QTRY_COMPARE(ShownColor(m_picker.get()), expectedAt(pixel));

    pickAt(pixel);
    QCOMPARE(ShownColor(m_picker.get()), expectedAt(pixel));
}

namespace {

// Keys as the X server knows them, and the wheel's buttons (negative).
constexpr int WheelAway = -4;
constexpr int WheelTowards = -5;

// The mean of each channel over the pixels of an area of the screen that lie on a monitor,
// rounded half up.
LongColor MeanOnScreen(const QRect &area)
{
    long long sums[3] = {0, 0, 0};
    long long count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            bool onMonitor = false;
            for (const screenpick::Monitor &monitor : screenpick::DesktopMonitors())
                onMonitor = onMonitor || monitor.deviceArea.contains(x, y);
            if (!onMonitor)
                continue;
            const LongColor pixel = ScreenPixel(QPoint(x, y));
            sums[0] += colour::RedOf(pixel);
            sums[1] += colour::GreenOf(pixel);
            sums[2] += colour::BlueOf(pixel);
            ++count;
        }
    }
    const auto mean = [count](long long sum) { return int((2 * sum + count) / (2 * count)); };
    return count ? colour::Compose(mean(sums[0]), mean(sums[1]), mean(sums[2])) : colour::NoColor;
}

} // namespace

void TestScreenPick::zoomByKeysAndWheel_data()
{
    QTest::addColumn<QList<int>>("inputs");
    QTest::addColumn<int>("zoom");

    const int usual = screenpick::DefaultZoom;
    QTest::newRow("+") << QList<int>{0x2b} << usual + 1;
    QTest::newRow("keypad + twice") << QList<int>{0xffab, 0xffab} << usual + 2;
    QTest::newRow("-") << QList<int>{0x2d} << usual - 1;
    QTest::newRow("wheel away") << QList<int>{WheelAway} << usual + 1;
    QTest::newRow("wheel towards, twice") << QList<int>{WheelTowards, WheelTowards} << usual - 2;
    QTest::newRow("out past the smallest") << QList<int>(screenpick::ZoomSteps + 2, 0x2d) << 0;
    QTest::newRow("in past the largest") << QList<int>(screenpick::ZoomSteps + 2, WheelAway) << screenpick::ZoomSteps - 1;
}

// The loupe's cells grow and shrink while the loupe keeps its size on the screen. Read back
// from the screen: the colour edge right of the hot spot falls where the cells say.
void TestScreenPick::zoomByKeysAndWheel()
{
    QFETCH(QList<int>, inputs);
    QFETCH(int, zoom);
    QVERIFY(clickPick());
    // The last Crimson device pixel before Sky, in the middle of the quadrant's height.
    const QPoint hotSpot = m_known.screenPoint(1, QPoint(0, Quadrants::Side / 2)) * m_known.devicePixelRatio() - QPoint(1, 0);
    hoverAt(hotSpot);
    QVERIFY(ShownLoupe());
    const QSize loupeSize = xserver::DeviceGeometry(ShownLoupe()->windowHandle()->winId()).size();
    for (const int input : inputs) {
        const int before = screenPick()->zoom();
        if (input < 0)
            xserver::ClickButton(-input);
        else
            typeKey(xcb_keysym_t(input));
        // Each input has been handled once the zoom moved, or where it cannot move, once the
        // server has answered a request sent after it.
        if (before != std::clamp(before + (input == WheelAway || input == 0x2b || input == 0xffab ? 1 : -1), 0, screenpick::ZoomSteps - 1))
            QTRY_VERIFY(screenPick()->zoom() != before);
        else
            xserver::Sync();
    }
    QTRY_COMPARE(screenPick()->zoom(), zoom);
    const qreal scale = screenpick::DesktopMonitors().first().scale;
    screenpick::Loupe *loupe = ShownLoupe();
    QVERIFY(loupe);
    const screenpick::LoupeLayout layout = loupe->layout();
    QCOMPARE(layout.cellSide, int(std::lround(screenpick::ZoomCellSides[zoom] * scale)));
    const QRect placed = xserver::DeviceGeometry(loupe->windowHandle()->winId());
    QCOMPARE(placed.size(), loupeSize);
    // Along a row of cells above the centre's frame, Crimson up to the centre column, Sky after.
    const int centre = layout.cells / 2;
    const screenpick::DevicePoint above = layout.cellOrigin(centre, centre - 2);
    const screenpick::DevicePoint next = layout.cellOrigin(centre + 1, centre - 2);
    const int y = std::max(above.y + layout.cellSide / 2, layout.border);
    // The loupe repaints a moment after the zoom changed.
    QTRY_VERIFY(ScreenPixel(placed.topLeft() + QPoint(next.x, y)) == Sky
                && ScreenPixel(placed.topLeft() + QPoint(next.x - 1, y)) == Crimson);
    QCOMPARE(ScreenPixel(placed.topLeft() + QPoint(layout.border, y)), Crimson);
    QCOMPARE(ScreenPixel(placed.topLeft() + QPoint(placed.width() - 1 - layout.border, y)), Sky);
}

void TestScreenPick::apertureAveragesTheSquare_data()
{
    QTest::addColumn<int>("aperture");
    QTest::addColumn<QString>("where");

    QTest::newRow("3 where four colours meet") << 3 << QStringLiteral("meeting");
    QTest::newRow("5 where four colours meet") << 5 << QStringLiteral("meeting");
    QTest::newRow("7 where four colours meet") << 7 << QStringLiteral("meeting");
    QTest::newRow("1 where four colours meet") << 1 << QStringLiteral("meeting");
    QTest::newRow("7 at the desktop's top-left corner") << 7 << QStringLiteral("corner");
    QTest::newRow("5 at the primary monitor's bottom-right corner") << 5 << QStringLiteral("bottom-right");
}

// The keys 1, 3, 5 and 7 choose the square; the live colour, the loupe's swatch and the pick
// are its mean, over the pixels on the desktop only; the loupe outlines the square.
void TestScreenPick::apertureAveragesTheSquare()
{
    QFETCH(int, aperture);
    QFETCH(QString, where);
    const screenpick::Monitor primary = screenpick::DesktopMonitors().first();
    QPoint hotSpot;
    if (where == QLatin1String("meeting"))
        hotSpot = m_known.screenPoint(3, QPoint(0, 0)) * m_known.devicePixelRatio() - QPoint(1, 1); // last Crimson
    else if (where == QLatin1String("corner"))
        hotSpot = QPoint(0, 0);
    else
        hotSpot = primary.deviceArea.bottomRight();
    const QRect square(hotSpot - QPoint(aperture / 2, aperture / 2), QSize(aperture, aperture));
    const LongColor mean = MeanOnScreen(square);
    if (where == QLatin1String("meeting") && aperture > 1)
        QVERIFY(mean != Crimson);

    QVERIFY(clickPick());
    hoverAt(hotSpot);
    const xcb_keysym_t key = xcb_keysym_t(0x30 + aperture); // "1" ... "7"
    typeKey(key);
    QTRY_COMPARE(screenPick()->aperture(), aperture);
    QTRY_COMPARE(ShownColor(m_picker.get()), mean);

    screenpick::Loupe *loupe = ShownLoupe();
    QVERIFY(loupe);
    const screenpick::LoupeLayout layout = loupe->layout();
    QTRY_COMPARE(loupe->face().aperture, aperture);
    const QRect placed = xserver::DeviceGeometry(loupe->windowHandle()->winId());
    // The swatch left of the colour's line.
    const int b = layout.border;
    const int line = layout.textHeight / 2;
    const int swatchSide = std::max(4, line - 2 * b);
    const QPoint swatch(2 * b + swatchSide / 2, layout.gridSide() + 2 * b + line / 2);
    QTRY_COMPARE(ScreenPixel(placed.topLeft() + swatch), mean);
    // The square's frame, just left of its first column, in a colour that stands out.
    const int centre = layout.cells / 2;
    const screenpick::DevicePoint first = layout.cellOrigin(centre - aperture / 2, centre);
    QTRY_COMPARE(ScreenPixel(placed.topLeft() + QPoint(first.x - 1, first.y + layout.cellSide / 2)),
                 screenpick::ContrastingColor(mean));

    QSignalSpy picked(screenPick(), &screenpick::ScreenPick::picked);
    typeKey(xserver::Return);
    QTRY_COMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<LongColor>(), mean);
    QCOMPARE(ShownColor(m_picker.get()), mean);
}

// Zoom and aperture outlive the pick and the window, in the settings' own section.
void TestScreenPick::zoomAndApertureAreRemembered()
{
    QVERIFY(clickPick());
    hoverAt(m_known.screenPoint(1) * m_known.devicePixelRatio());
    typeKey(0x37); // "7"
    typeKey(0x2d); // "-"
    QTRY_COMPARE(screenPick()->aperture(), 7);
    QTRY_COMPARE(screenPick()->zoom(), screenpick::DefaultZoom - 1);
    QSignalSpy cancelled(screenPick(), &screenpick::ScreenPick::cancelled);
    typeKey(xserver::Escape);
    QTRY_COMPARE(cancelled.count(), 1);

    QSettings settings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker"));
    QCOMPARE(settings.value(QStringLiteral("Pick/Aperture")).toString(), QStringLiteral("7"));
    QCOMPARE(settings.value(QStringLiteral("Pick/Zoom")).toString(), QString::number(screenpick::DefaultZoom - 1));
    settings.beginGroup(QStringLiteral("Slots"));
    QVERIFY(!settings.contains(QStringLiteral("Aperture")) && !settings.contains(QStringLiteral("Zoom")));
    settings.endGroup();

    m_picker = StartPicker();
    QVERIFY(clickPick());
    QCOMPARE(screenPick()->aperture(), 7);
    QCOMPARE(screenPick()->zoom(), screenpick::DefaultZoom - 1);
    hoverAt(m_known.screenPoint(1) * m_known.devicePixelRatio());
    QTRY_COMPARE(ShownLoupe()->face().aperture, 7);
}

// Every monitor, wherever it lies and whatever its scale: near each of its edges and corners
// the very device pixel under the pointer shows and is picked, one device pixel on by the keys
// too, and the loupe stays on that monitor beside the hot spot.
void TestScreenPick::everyDevicePixelOnEveryMonitor()
{
    if (qgetenv("PICK_TEST_CHECKERBOARD") != "1")
        QSKIP("needs a checkerboard root window (PICK_TEST_CHECKERBOARD=1)");
    const QList<screenpick::Monitor> monitors = screenpick::DesktopMonitors();
    const auto checker = [](QPoint at) { return (at.x() + at.y()) % 2 ? White : Black; };
    // The points to visit, where no window of the program lies in front of the copy.
    QList<QPoint> points;
    for (const screenpick::Monitor &monitor : monitors) {
        const QRect area = monitor.deviceArea;
        const QList<QPoint> near{area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(),
                                 QPoint(area.center().x(), area.top() + 1), QPoint(area.center().x() + 1, area.bottom()),
                                 QPoint(area.left() + 1, area.center().y()), QPoint(area.right(), area.center().y() + 1),
                                 area.center()};
        for (const QPoint device : near) {
            const QPoint logical(int(screenpick::LogicalFromDevice(device.x(), area.x(), monitor.scale)),
                                 int(screenpick::LogicalFromDevice(device.y(), area.y(), monitor.scale)));
            if (!QGuiApplication::topLevelAt(logical))
                points.append(device);
        }
    }
    QVERIFY(points.size() >= 5 * monitors.size());
    for (const QPoint point : std::as_const(points))
        QCOMPARE(ScreenPixel(point), checker(point));

    QVERIFY(clickPick());
    for (const QPoint point : std::as_const(points)) {
        hoverAt(point);
        QCOMPARE(ShownColor(m_picker.get()), checker(point));
        screenpick::Loupe *loupe = ShownLoupe();
        QVERIFY(loupe);
        const auto on = std::find_if(monitors.cbegin(), monitors.cend(),
                                     [&](const screenpick::Monitor &monitor) { return monitor.deviceArea.contains(point); });
        QTRY_VERIFY(on->deviceArea.contains(xserver::DeviceGeometry(loupe->windowHandle()->winId())));
        QVERIFY(!xserver::DeviceGeometry(loupe->windowHandle()->winId()).contains(point));
        // One device pixel inwards by the keys.
        const bool leftward = point.x() > on->deviceArea.center().x();
        typeKey(leftward ? xserver::Left : xserver::Right);
        const QPoint moved = point + QPoint(leftward ? -1 : 1, 0);
        QTRY_COMPARE(xserver::Pointer(), moved);
        QTRY_COMPARE(ShownColor(m_picker.get()), checker(moved));
    }
    const QPoint last = points.last();
    pickAt(last);
    QCOMPARE(ShownColor(m_picker.get()), checker(last));
}

PICKER_GUI_TEST_MAIN(TestScreenPick)
#include "tst_screenpick.moc"
