// Picking a colour from the screen under a real X server: the pick window over a still copy of
// the screen, the live display while the mouse moves over it, the pick with any button, and a
// capture that fails.

#include "pickerfixture.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "resources/pictures.h"
#include "screenpick/screenapi.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <array>
#include <memory>

using colour::LongColor;

namespace {

constexpr LongColor Crimson = colour::Compose(200, 30, 90);
constexpr LongColor Sky = colour::Compose(20, 160, 240);
constexpr LongColor Orange = colour::Compose(250, 128, 7);
constexpr LongColor Grass = colour::Compose(90, 200, 30);
constexpr std::array<LongColor, 4> KnownColors{Crimson, Sky, Orange, Grass};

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

LongColor ScreenPixel(QPoint position)
{
    const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, position.x(), position.y(), 1, 1).toImage();
    return pixel.isNull() ? colour::NoColor : toolkit::FromQColor(pixel.pixelColor(0, 0));
}

QWidget *OpenPickWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmScreen"))
            return widget;
    return nullptr;
}

// The pick window lies at the screen's top-left, so its points are screen points. Moves and
// clicks go through the window system layer, as real ones do. Qt drops a move to the place
// where it last saw the pointer, so the pointer arrives from the next pixel.
void HoverAt(QWidget *pickWindow, QPoint position)
{
    QTest::mouseMove(pickWindow->windowHandle(), position + QPoint(1, 0));
    QTest::mouseMove(pickWindow->windowHandle(), position);
}

void PickAt(QWidget *pickWindow, QPoint position, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(pickWindow->windowHandle(), button, modifiers, position);
}

QWidget *WindowAt(QPoint position)
{
    QWidget *widget = QApplication::widgetAt(position);
    return widget ? widget->window() : nullptr;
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

private:
    QPushButton *btPick() const { return Control<QPushButton>(m_picker.get(), QStringLiteral("btPick")); }
    // Clicks btPick and returns the pick window it opened, exposed.
    QPointer<QWidget> clickPick();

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
    QVERIFY(!m_picker->geometry().intersects(m_known.geometry()));
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        QTRY_COMPARE(ScreenPixel(m_known.screenPoint(quadrant)), KnownColors[quadrant]);
}

void TestScreenPick::cleanup()
{
    m_picker.reset();
    QTRY_VERIFY(!OpenPickWindow());
}

QPointer<QWidget> TestScreenPick::clickPick()
{
    QTest::mouseClick(btPick(), Qt::LeftButton);
    QPointer<QWidget> pickWindow = OpenPickWindow();
    if (pickWindow && !QTest::qWaitForWindowExposed(pickWindow))
        QTest::qFail("The pick window was not exposed", __FILE__, __LINE__);
    return pickWindow;
}

void TestScreenPick::pickWindowShowsStillCopyBehindMainWindow()
{
    QPointer<QWidget> pickWindow = clickPick();
    QVERIFY(pickWindow);
    QVERIFY(!btPick()->isEnabled());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(pickWindow->geometry(), screen);
    QVERIFY(pickWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(pickWindow->windowType(), Qt::Tool); // keeps it out of the task bar
    QCOMPARE(pickWindow->cursor().hotSpot(), resources::PickPointerHotSpot);
    QCOMPARE(pickWindow->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             resources::PickPointerImage().convertToFormat(QImage::Format_ARGB32));

    // The copy is drawn 1:1 from the top-left: the known window's outermost pixels sit where
    // the known window was.
    const QImage shown = pickWindow->grab().toImage();
    QCOMPARE(shown.size(), screen.size());
    const QPoint last(Quadrants::Side - 1, Quadrants::Side - 1);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (const QPoint offset : {QPoint(0, 0), last}) {
            const QPoint point = m_known.screenPoint(quadrant, offset);
            QCOMPARE(toolkit::FromQColor(shown.pixelColor(point)), KnownColors[quadrant]);
        }
    }

    // The main window stays in front and usable, and comes back in front whenever the pick
    // window becomes active.
    const QPoint mainWindowCentre = m_picker->geometry().center();
    QTRY_COMPARE(WindowAt(mainWindowCentre), m_picker.get());
    QCOMPARE(WindowAt(m_known.screenPoint(0)), pickWindow.data());
    m_picker->lower();
    QTRY_COMPARE(WindowAt(mainWindowCentre), pickWindow.data());
    pickWindow->activateWindow();
    QTRY_COMPARE(WindowAt(mainWindowCentre), m_picker.get());
    QTRY_COMPARE(QApplication::activeWindow(), m_picker.get());

    // Every move over the copy shows the colour of the very pixel under the pointer; none picks.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (const QPoint offset : {QPoint(0, 0), last}) {
            HoverAt(pickWindow, m_known.screenPoint(quadrant, offset));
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
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<LongColor>("expected");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("left button") << 0 << Qt::LeftButton << none << false << Crimson << "5906120" << "#C81E5A"
                                 << "200,30,90";
    QTest::newRow("right button with Shift")
        << 1 << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << Sky << "15769620"
        << "#14A0F0" << "20,160,240";
    QTest::newRow("middle button with Ctrl+Alt")
        << 2 << Qt::MiddleButton << (Qt::ControlModifier | Qt::AltModifier) << false << Orange << "491770"
        << "#FA8007" << "250,128,7";
    QTest::newRow("web safe") << 0 << Qt::LeftButton << none << true << colour::Compose(153, 0, 51) << "3342489"
                              << "#990033" << "153,0,51";
    QTest::newRow("web safe, top of the range") << 2 << Qt::RightButton << none << true
                                                << colour::Compose(204, 102, 0) << "26316" << "#CC6600"
                                                << "204,102,0";
}

void TestScreenPick::pick()
{
    QFETCH(int, quadrant);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, webSafe);
    QFETCH(LongColor, expected);

    if (webSafe)
        QTest::mouseClick(Control<QRadioButton>(m_picker.get(), QStringLiteral("opModify2")), Qt::LeftButton);

    QPointer<QWidget> pickWindow = clickPick();
    QVERIFY(pickWindow);
    const QPoint point = m_known.screenPoint(quadrant);
    HoverAt(pickWindow, point);
    QCOMPARE(ShownColor(m_picker.get()), expected);
    QVERIFY(!btPick()->isEnabled());

    PickAt(pickWindow, point, button, modifiers);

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

    QPointer<QWidget> pickWindow = clickPick();
    QVERIFY(pickWindow);

    QPoint point;
    LongColor expected = colour::NoColor;
    LongColor nowOnScreen = colour::NoColor;
    if (changeMainWindow) {
        // Moving over the copy changes the big swatch on the real screen.
        HoverAt(pickWindow, m_known.screenPoint(1));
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

    PickAt(pickWindow, point);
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
    int shapeDuringCapture = -1;
    m_picker->setScreenCapture([&] {
        const QCursor *busy = QApplication::overrideCursor();
        shapeDuringCapture = busy ? busy->shape() : -1;
        return captureFails ? QImage() : screenpick::CaptureScreen();
    });
    const LongColor before = ShownColor(m_picker.get());
    if (captureFails)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot pick from the screen: .+")));

    QPointer<QWidget> pickWindow = clickPick();

    QCOMPARE(shapeDuringCapture, int(Qt::WaitCursor));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(pickWindow.isNull(), captureFails);
    QCOMPARE(btPick()->isEnabled(), captureFails);
    QCOMPARE(ShownColor(m_picker.get()), before);
    if (captureFails) {
        QCoreApplication::processEvents();
        QCOMPARE(OpenPickWindow(), nullptr);
    }
}

// A window system may close the pick window itself (Alt+F4 under some window managers).
void TestScreenPick::pickWindowClosedWithoutPickReenablesButton()
{
    QPointer<QWidget> pickWindow = clickPick();
    QVERIFY(pickWindow);
    pickWindow->windowHandle()->close();
    QTRY_VERIFY(pickWindow.isNull());
    QVERIFY(btPick()->isEnabled());

    pickWindow = clickPick();
    QVERIFY(pickWindow);
    QVERIFY(!btPick()->isEnabled());
}

void TestScreenPick::closingMainWindowEndsProgramWithPickWindow()
{
    QPointer<QWidget> pickWindow = clickPick();
    QVERIFY(pickWindow);

    QTimer::singleShot(0, m_picker.get(), [this] { m_picker->close(); });
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    hang.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(pickWindow.isNull());
}

PICKER_GUI_TEST_MAIN(TestScreenPick)
#include "tst_screenpick.moc"
