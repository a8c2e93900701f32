// Times a pick's colour and a loupe update on a monitor with an ICC profile against the same on
// a monitor without one, alternately in one process: the colour read from the X server's copy
// and converted to sRGB, and the loupe's cells read, its lines made and the loupe painted.
// Needs two monitors; it puts a wide-gamut profile on the second one itself:
//   tests/xvfb-run-test --screen 2560x1024 --monitors "1280x1024+0+0 1280x1024+1280+0"
//     build/bench/bench_colourpick   (on one line)

#include "screenpick/desktopcopy.h"
#include "screenpick/loupe.h"
#include "screenpick/monitorprofiles.h"
#include "screenpick/pickcolourspace.h"
#include "screenpick/x11connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

bool PutProfileOnSecondMonitor(const QString &path)
{
    QFile file(path);
    const screenpick::X11Connection x11 = screenpick::QtX11Connection();
    if (!x11 || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray icc = file.readAll();
    const QByteArray name("_ICC_PROFILE_1");
    auto *atom = xcb_intern_atom_reply(x11.connection, xcb_intern_atom(x11.connection, 0, std::uint16_t(name.size()), name.constData()),
                                       nullptr);
    if (!atom)
        return false;
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.screen->root, atom->atom, XCB_ATOM_CARDINAL, 8,
                        std::uint32_t(icc.size()), icc.constData());
    std::free(atom);
    std::free(xcb_get_input_focus_reply(x11.connection, xcb_get_input_focus(x11.connection), nullptr));
    return true;
}

// What a pick does with the pixel under the pointer: read it from the copy, convert it.
double PickMicroseconds(const screenpick::DesktopCopy &copy, const screenpick::PickConversion &conversion, QPoint at,
                        int times)
{
    QElapsedTimer clock;
    clock.start();
    colour::LongColor sum = 0;
    for (int i = 0; i < times; ++i) {
        const QPoint point = at + QPoint(i % 7, i % 5);
        sum ^= conversion.reported(conversion.colorAt(copy.colorAt(point), point));
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1e3 / times;
    if (sum == -2)
        std::printf(" "); // keeps the work from being optimised away
    return elapsed;
}

// What a move over the copy does for the loupe: the cells around the hot spot, the centre's
// values and lines, the loupe placed and painted.
double LoupeMicroseconds(const screenpick::DesktopCopy &copy, const screenpick::PickConversion &conversion,
                         screenpick::Loupe &loupe, const screenpick::Monitor &monitor, int times)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i) {
        const QPoint at = monitor.deviceArea.center() + QPoint(i % 9, i % 4);
        const screenpick::LoupeLayout layout = screenpick::LoupeLayoutFor(monitor.scale);
        const int half = layout.cells / 2;
        const QImage cells = copy.pixels(QRect(at.x() - half, at.y() - half, layout.cells, layout.cells));
        const QRgb centre = cells.pixel(half, half);
        screenpick::LoupeFace face;
        face.cells = cells;
        face.hotSpot = {at.x(), at.y()};
        face.layout = layout;
        face.color = colour::Compose(qRed(centre), qGreen(centre), qBlue(centre));
        face.colourLines = screenpick::LoupeColourLines(conversion.colorAt(face.color, at), colour::Form::Hex);
        loupe.showAround(face, monitor.deviceArea, monitor.scale);
        loupe.repaint();
    }
    return double(clock.nsecsElapsed()) / 1e3 / times;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QList<screenpick::Monitor> monitors = screenpick::DesktopMonitors();
    if (monitors.size() < 2 || !PutProfileOnSecondMonitor(QStringLiteral("/usr/share/color/icc/colord/WideGamutRGB.icc"))) {
        std::printf("needs an X server with two monitors and colord-data's WideGamutRGB.icc\n");
        return 1;
    }
    screenpick::MonitorProfiles profiles;
    const screenpick::PickConversion conversion(screenpick::PickedValues::Srgb, &profiles);
    auto copy = screenpick::CopyOnXServer(monitors);
    if (!copy) {
        std::printf("no copy: %s\n", qPrintable(copy.error()));
        return 1;
    }
    // The monitor without a profile, and the one with it, in Xinerama's order.
    const screenpick::Monitor *plain = nullptr, *profiled = nullptr;
    for (const screenpick::Monitor &monitor : monitors)
        (profiles.conversionAt(monitor.deviceArea.center()) ? profiled : plain) = &monitor;
    if (!plain || !profiled) {
        std::printf("the profile did not reach one monitor alone\n");
        return 1;
    }
    screenpick::Loupe loupe;

    const int picks = 2000, moves = 200;
    PickMicroseconds(**copy, conversion, plain->deviceArea.center(), picks / 10);
    PickMicroseconds(**copy, conversion, profiled->deviceArea.center(), picks / 10);
    LoupeMicroseconds(**copy, conversion, loupe, *plain, moves / 10);
    LoupeMicroseconds(**copy, conversion, loupe, *profiled, moves / 10);
    QList<double> pickPlain, pickProfiled, loupePlain, loupeProfiled;
    for (int round = 0; round < rounds; ++round) {
        pickPlain.append(PickMicroseconds(**copy, conversion, plain->deviceArea.center(), picks));
        pickProfiled.append(PickMicroseconds(**copy, conversion, profiled->deviceArea.center(), picks));
        loupePlain.append(LoupeMicroseconds(**copy, conversion, loupe, *plain, moves));
        loupeProfiled.append(LoupeMicroseconds(**copy, conversion, loupe, *profiled, moves));
    }
    std::printf("%d rounds, alternately, sRGB chosen; medians per operation:\n", rounds);
    std::printf("             without profile   with profile   ratio (goal <= 1.2)\n");
    std::printf("pick         %10.1f us     %10.1f us   %6.2f x\n", Median(pickPlain), Median(pickProfiled),
                Median(pickProfiled) / Median(pickPlain));
    std::printf("loupe update %10.1f us     %10.1f us   %6.2f x\n", Median(loupePlain), Median(loupeProfiled),
                Median(loupeProfiled) / Median(loupePlain));
    return 0;
}
