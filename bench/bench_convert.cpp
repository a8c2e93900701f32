// Times `--convert` from start to exit against `--version`, which does the least a start can
// do: the two runs alternate, so a busy machine slows both alike, and the ratio of the medians
// is printed (the goal is at most 1.2). Both run without a display, so a conversion that
// started the window system's plugins would fail here rather than only be slow.
// Usage: bench_convert [rounds]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

// The environment of a console without a display.
std::vector<char *> WithoutDisplay()
{
    std::vector<char *> environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string name(*entry, std::strcspn(*entry, "="));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM")
            environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    return environment;
}

// Milliseconds from starting the program to its exit, or -1 when it fails.
double Run(std::vector<const char *> arguments, std::vector<char *> &environment)
{
    arguments.insert(arguments.begin(), PICKER_PROGRAM);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, PICKER_PROGRAM, &actions, nullptr, const_cast<char *const *>(arguments.data()),
                                    environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    std::vector<char *> environment = WithoutDisplay();
    const std::vector<const char *> convert{"--convert", "oklch(70% 0.4 30)", "--format", "oklch"};
    const std::vector<const char *> version{"--version"};
    for (int i = 0; i < 3; ++i) { // warm the caches for both
        Run(convert, environment);
        Run(version, environment);
    }
    std::vector<double> converts;
    std::vector<double> versions;
    for (int i = 0; i < rounds; ++i) {
        const double c = Run(convert, environment);
        const double v = Run(version, environment);
        if (c < 0.0 || v < 0.0) {
            std::fprintf(stderr, "bench_convert: a run of %s failed\n", PICKER_PROGRAM);
            return 1;
        }
        converts.push_back(c);
        versions.push_back(v);
    }
    const double convertMedian = Median(converts);
    const double versionMedian = Median(versions);
    std::printf("--convert (gamut-mapped oklch): %.2f ms median of %d\n", convertMedian, rounds);
    std::printf("--version:                      %.2f ms median of %d\n", versionMedian, rounds);
    std::printf("ratio --convert / --version:    %.3f (goal <= 1.2)\n", convertMedian / versionMedian);
    return 0;
}
