// Times the opening of a pick from the screen and the memory it adds, for the pick as built
// (screenpick::ScreenPick) against the naive route: QScreen::grabWindow plus one full-screen
// widget painting the copy, which is what the program did before; and against the floor of the
// same work done bare on the X server (the root copied into a pixmap with xcb_copy_area, one
// override-redirect window mapped with it as background), from a click on btPick. Then the
// time from a pointer move to the loupe repainted (200 moves), and the program's CPU time while
// the pointer rests in an open pick for 10 s, beside the same for the main window alone. Each
// pair runs alternately in one process. Run it on an X server of the size to measure:
//   tests/xvfb-run-test --screen 7680x2160 build/bench/bench_screenpick

#include "mainwindow/frmcolorpicker.h"
#include "screenpick/loupe.h"
#include "screenpick/screenpick.h"
#include "screenpick/x11connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <unistd.h>

namespace {

double ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Lets the window system map and paint whatever was shown.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class NaivePickWindow : public QWidget {
public:
    explicit NaivePickWindow(QImage copy)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
        , m_copy(std::move(copy))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_copy);
    }

private:
    QImage m_copy;
};

struct Round {
    double milliseconds = 0;
    double addedMiB = 0;
};

Round NaiveRoute()
{
    const double before = ResidentMiB();
    QElapsedTimer clock;
    clock.start();
    QScreen *screen = QGuiApplication::primaryScreen();
    NaivePickWindow window(screen->grabWindow(0).toImage());
    window.setGeometry(screen->geometry());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("naive pick window not exposed\n");
    Round round;
    round.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    Settle();
    round.addedMiB = ResidentMiB() - before;
    return round;
}

QList<QWindow *> PickWindows()
{
    QList<QWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("frmScreen") && window->isVisible())
            windows.append(window);
    return windows;
}

Round PickRoute(screenpick::ScreenPick &pick)
{
    const double before = ResidentMiB();
    QElapsedTimer clock;
    clock.start();
    pick.start();
    for (QWindow *window : PickWindows())
        if (!QTest::qWaitForWindowExposed(window))
            std::printf("pick window not exposed\n");
    Round round;
    round.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    Settle();
    round.addedMiB = ResidentMiB() - before;
    pick.cancel();
    Settle();
    return round;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double Percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[std::min(values.size() - 1, qsizetype(fraction * double(values.size())))];
}

// The floor: the root window copied into a server pixmap and one override-redirect window
// mapped with it as background, on a connection of its own, until the server says it is
// mapped.
double BareRoute(xcb_connection_t *c, xcb_screen_t *screen)
{
    QElapsedTimer clock;
    clock.start();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, screen->width_in_pixels, screen->height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t inferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
    xcb_create_gc(c, gc, screen->root, XCB_GC_SUBWINDOW_MODE, &inferiors);
    xcb_copy_area(c, screen->root, pixmap, gc, 0, 0, 0, 0, screen->width_in_pixels, screen->height_in_pixels);
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {pixmap, 1, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, window);
    xcb_flush(c);
    bool exposed = false;
    while (!exposed) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            break;
        exposed = (event->response_type & 0x7f) == XCB_EXPOSE;
        std::free(event);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    xcb_destroy_window(c, window);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return ms;
}

// Runs the event loop until the condition holds, without sleeping in between.
template <typename Condition>
void SpinUntil(Condition holds)
{
    while (!holds())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// From a click on btPick to every pick window exposed.
double ButtonRoute(frmColorPicker &window)
{
    auto *button = window.findChild<QPushButton *>(QStringLiteral("btPick"));
    QElapsedTimer clock;
    clock.start();
    button->click();
    SpinUntil([] {
        const QList<QWindow *> windows = PickWindows();
        return !windows.isEmpty() && std::all_of(windows.cbegin(), windows.cend(), [](QWindow *w) { return w->isExposed(); });
    });
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    window.findChild<screenpick::ScreenPick *>()->cancel();
    SpinUntil([] { return PickWindows().isEmpty(); });
    Settle();
    return ms;
}

// Counts the loupe's paints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// The share of one core the process uses while the event loop runs for `seconds`.
double IdleCpuPercent(int seconds)
{
    const double before = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return 100.0 * (ProcessCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const int idleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    std::printf("screen %dx%d, %d monitor(s), %d rounds each, alternately; medians:\n", size.width(), size.height(),
                int(QGuiApplication::screens().size()), rounds);

    {
        screenpick::ScreenPick pick;
        QObject::connect(&pick, &screenpick::ScreenPick::failed,
                         [](const QString &reason) { std::printf("pick failed: %s\n", qPrintable(reason)); });
        // One of each first, so that neither pays for loading code and fonts.
        NaiveRoute();
        PickRoute(pick);
        QList<double> naiveTimes, pickTimes, naiveMemory, pickMemory;
        for (int i = 0; i < rounds; ++i) {
            const Round naive = NaiveRoute();
            Settle();
            const Round picked = PickRoute(pick);
            naiveTimes.append(naive.milliseconds);
            naiveMemory.append(naive.addedMiB);
            pickTimes.append(picked.milliseconds);
            pickMemory.append(picked.addedMiB);
        }
        pick.start();
        std::printf("pick copy method: %s\n", qPrintable(pick.copyMethodUsed()));
        pick.cancel();
        std::printf("open to mapped, naive route (grabWindow + full-screen widget): %8.1f ms\n", Median(naiveTimes));
        std::printf("open to mapped, ScreenPick:                                  %8.1f ms  (%.2f x naive)\n",
                    Median(pickTimes), Median(pickTimes) / Median(naiveTimes));
        std::printf("resident memory added while open, naive route:               %8.1f MiB\n", Median(naiveMemory));
        std::printf("resident memory added while open, ScreenPick:                %8.1f MiB\n", Median(pickMemory));
    }

    frmColorPicker window;
    window.load();
    window.show();
    SpinUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    Settle();

    // Click to mapped against the bare floor.
    int screenNumber = 0;
    xcb_connection_t *bare = xcb_connect(nullptr, &screenNumber);
    xcb_screen_t *bareScreen = xcb_setup_roots_iterator(xcb_get_setup(bare)).data;
    BareRoute(bare, bareScreen);
    ButtonRoute(window);
    QList<double> bareTimes, buttonTimes;
    for (int i = 0; i < rounds; ++i) {
        bareTimes.append(BareRoute(bare, bareScreen));
        buttonTimes.append(ButtonRoute(window));
    }
    xcb_disconnect(bare);
    std::printf("click to mapped, bare floor (copy_area + override-redirect window): %8.1f ms\n", Median(bareTimes));
    std::printf("click to mapped, btPick:                                          %8.1f ms  (%.2f x floor)\n",
                Median(buttonTimes), Median(buttonTimes) / Median(bareTimes));

    // Pointer move to loupe repainted, 200 moves to and fro over the open pick.
    auto *button = window.findChild<QPushButton *>(QStringLiteral("btPick"));
    button->click();
    SpinUntil([] { return !PickWindows().isEmpty() && PickWindows().first()->isExposed(); });
    const screenpick::X11Connection x11 = screenpick::QtX11Connection();
    screenpick::Loupe *loupe = nullptr;
    const QPoint base(size.width() / 8, size.height() / 4);
    const auto warp = [&](QPoint to) {
        xcb_warp_pointer(x11.connection, XCB_NONE, x11.screen->root, 0, 0, 0, 0, std::int16_t(to.x()), std::int16_t(to.y()));
        xcb_flush(x11.connection);
    };
    warp(base);
    SpinUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if ((loupe = qobject_cast<screenpick::Loupe *>(widget)) && loupe->isVisible())
                return true;
        loupe = nullptr;
        return false;
    });
    PaintCounter counter;
    loupe->installEventFilter(&counter);
    QList<double> moveTimes;
    for (int i = 0; i < 200; ++i) {
        const int paintsBefore = counter.paints;
        QElapsedTimer clock;
        clock.start();
        warp(base + QPoint(i % 2 ? 1 : 0, 0));
        SpinUntil([&] { return counter.paints > paintsBefore; });
        moveTimes.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("pointer move to loupe repainted, 200 moves: median %.2f ms, 99th percentile %.2f ms\n",
                Median(moveTimes), Percentile(moveTimes, 0.99));

    // CPU while the pointer rests: the open pick, then the main window alone.
    const double picking = IdleCpuPercent(idleSeconds);
    window.findChild<screenpick::ScreenPick *>()->cancel();
    SpinUntil([] { return PickWindows().isEmpty(); });
    Settle();
    const double resting = IdleCpuPercent(idleSeconds);
    std::printf("CPU while the pointer rests %d s, open pick:        %.3f %% of one core\n", idleSeconds, picking);
    std::printf("CPU while the pointer rests %d s, main window only: %.3f %% of one core\n", idleSeconds, resting);
    return 0;
}
