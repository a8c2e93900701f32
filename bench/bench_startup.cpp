// Times the program's start-up as the user waits for it: from starting the process to its window
// being mapped on the X server, against a minimal Qt Widgets window started the same way. The
// two are started alternately, so that the machine's load falls on both alike; it prints the
// medians and their ratio. Run it on an X server (tests/xvfb-run-test does), with no window
// manager, so that a window is mapped as soon as its program maps it.
// Usage: bench_startup [ROUNDS [PROGRAM]] (PROGRAM: another build of the program)

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits for a top-level window to be mapped; false after ten seconds or when the connection
// breaks.
bool WaitForMap(xcb_connection_t *connection)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(connection))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, int(left));
    }
}

// Drops the events that the last program's end caused.
void Drain(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
}

struct Times {
    double wall = -1; // milliseconds from the start to the mapped window
    double cpu = -1;  // the processor time the program used until then (user and system)
};

double Milliseconds(const timeval &time)
{
    return time.tv_sec * 1000.0 + time.tv_usec / 1000.0;
}

// From starting `program` to its window being mapped; negative on failure.
Times StartUp(xcb_connection_t *connection, const char *program)
{
    char *const arguments[] = {const_cast<char *>(program), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0)
        return {};
    const bool mapped = WaitForMap(connection);
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    kill(child, SIGKILL);
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    Drain(connection);
    if (!mapped)
        return {};
    return {elapsed.count(), Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

void Print(const char *what, const std::vector<Times> &program, const std::vector<Times> &minimal,
           double Times::*measure)
{
    std::vector<double> ofProgram;
    std::vector<double> ofMinimal;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < program.size(); ++i) {
        ofProgram.push_back(program[i].*measure);
        ofMinimal.push_back(minimal[i].*measure);
        ratios.push_back(program[i].*measure / (minimal[i].*measure));
    }
    std::printf("%s to the mapped window: minimal %6.1f ms, the colour picker %6.1f ms; %.2f x (median of the rounds' ratios)\n",
                what, Median(ofMinimal), Median(ofProgram), Median(ratios));
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const char *const picker = argc > 2 ? argv[2] : PICKER_PROGRAM;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_startup: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // The program keeps its settings and temporary files in a folder of its own here.
    char folder[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("TMPDIR", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    std::vector<Times> program;
    std::vector<Times> minimal;
    StartUp(connection, picker); // the first start fills the file cache for both
    StartUp(connection, MINIMAL_WINDOW);
    for (int round = 0; round < rounds; ++round) {
        const bool programFirst = round % 2 == 0;
        const Times first = StartUp(connection, programFirst ? picker : MINIMAL_WINDOW);
        const Times second = StartUp(connection, programFirst ? MINIMAL_WINDOW : picker);
        if (first.wall < 0 || second.wall < 0) {
            std::fprintf(stderr, "bench_startup: a window was not mapped\n");
            return 1;
        }
        program.push_back(programFirst ? first : second);
        minimal.push_back(programFirst ? second : first);
    }
    std::string removal = std::string("rm -rf ") + folder;
    std::system(removal.c_str());
    Print("wall time     ", program, minimal, &Times::wall);
    Print("processor time", program, minimal, &Times::cpu);
    std::printf("medians of %d rounds, each starting both one after the other, in turns first\n", rounds);
    xcb_disconnect(connection);
    return 0;
}
