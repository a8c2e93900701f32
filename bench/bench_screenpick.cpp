// Times the opening of a pick from the screen and the memory it adds, for the pick as built
// (screenpick::ScreenPick) against the naive route: QScreen::grabWindow plus one full-screen
// widget painting the copy, which is what the program did before. The two run alternately in
// one process. Run it on an X server of the size to measure, for example:
//   tests/xvfb-run-test --screen 7680x2160 build/bench/bench_screenpick

#include "screenpick/screenpick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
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
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    std::printf("screen %dx%d, %d monitor(s), %d rounds each, alternately; medians:\n", size.width(), size.height(),
                int(QGuiApplication::screens().size()), rounds);
    pick.start();
    std::printf("pick copy method: %s\n", qPrintable(pick.copyMethodUsed()));
    pick.cancel();
    std::printf("click to mapped, naive route (grabWindow + full-screen widget): %8.1f ms\n", Median(naiveTimes));
    std::printf("click to mapped, ScreenPick:                                  %8.1f ms  (%.2f x naive)\n",
                Median(pickTimes), Median(pickTimes) / Median(naiveTimes));
    std::printf("resident memory added while open, naive route:                %8.1f MiB\n", Median(naiveMemory));
    std::printf("resident memory added while open, ScreenPick:                 %8.1f MiB\n", Median(pickMemory));
    return 0;
}
