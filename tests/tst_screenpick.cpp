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
    QSignalSpy hovered(screenPick(), &screenpick::ScreenPick::hovered);
    // The server reports no move to where the pointer already is.
    xserver::WarpPointer(device + QPoint(device.x() > 0 ? -1 : 1, 0));
    QTest::qWait(20);
    hovered.clear();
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
    xserver::TypeKey(key, held);
    // The key has reached the program once a later request of its own has come back.
    QTest::qWait(50);
    QCoreApplication::processEvents();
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
    QTest::qWait(50);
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
    for (int quadrant : {1, 3}) {
        hoverAt(m_known.screenPoint(quadrant) * m_known.devicePixelRatio());
        QCOMPARE(hex->text(), QString::fromStdString(colour::HexText(KnownColors[quadrant])));
        const screenpick::Loupe *loupe = ShownLoupe();
        QVERIFY(loupe);
        QCOMPARE(loupe->colourLines().value(0), toolkit::FormText(colour::Form::CssRgb, KnownColors[quadrant]));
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
    QTest::qWait(50);
    QCoreApplication::processEvents();
    const QRect placed = xserver::DeviceGeometry(loupe->windowHandle()->winId());
    QVERIFY2(monitor.contains(placed), qPrintable(QStringLiteral("the loupe leaves the monitor: %1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    QVERIFY2(!placed.contains(hotSpot), "the loupe covers the hot spot");

    // Each cell is a square of the copied pixel at its offset from the hot spot, at least 8 x 8
    // screen pixels where the centre's frame does not reach.
    const QImage shown = xserver::ScreenImage(placed);
    const screenpick::LoupeLayout layout = loupe->layout();
    QVERIFY(layout.cells >= 9);
    const int half = layout.cells / 2;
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
                    QVERIFY2(ColorOf(shown.pixel(x, y)) == expected,
                             qPrintable(QStringLiteral("cell %1,%2 at %3,%4").arg(column).arg(row).arg(x).arg(y)));
        }
    }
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
    const QPoint point = monitors[monitor].deviceArea.topLeft() + QPoint(150, 150);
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
    QTest::qWait(50);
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

PICKER_GUI_TEST_MAIN(TestScreenPick)
#include "tst_screenpick.moc"
