// Times what a user waits for: the main window's start-up, a full display refresh, and a
// rebuild of the gradient square through its temporary file. Run it with a display, or with
// QT_QPA_PLATFORM=offscreen; build it in Release. The start-up of the whole program against a
// minimal Qt window is bench_startup's.

#include "mainwindow/frmcolorpicker.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

double MillisecondsPerRun(int runs, const std::function<void(int)> &work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work(i);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    const double startUp = MillisecondsPerRun(10, [](int) {
        frmColorPicker window;
        window.load();
        QApplication::processEvents();
    });
    std::printf("start-up to a shown window: %.2f ms\n", startUp);

    frmColorPicker window;
    window.load();
    const double refresh = MillisecondsPerRun(1000, [&window](int i) { window.ShowColors(colour::Compose(i % 256, 255 - i % 256, 99)); });
    std::printf("display refresh (PC / MAC grid redrawn): %.3f ms, %.0f full refreshes per second\n", refresh,
                1000.0 / refresh);

    const double square = MillisecondsPerRun(50, [&window](int i) { window.ShowGradientPalette(colour::Compose(i, 40, 200)); });
    std::printf("gradient square through its temporary file: %.3f ms\n", square);
    return 0;
}
