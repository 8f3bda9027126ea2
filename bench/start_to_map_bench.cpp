// SPDX-License-Identifier: GPL-2.0-or-later
// Times Windows programs from their start under Wine to the moment their window named
// "Kestrova" is mapped on the X display, in one interleaved series: each round starts every
// program once, in turns, so that all of them see the same load. Meant for kestrova.exe
// against the bare programs of bench/bare_win32, which make the least a window is and
// kestrova's own 64 controls with its manifest, all three on one command line:
//
//   WINEPREFIX=<a prefix> xvfb-run -a build/release/bench/start_to_map_bench
//       build/windows-release/src/ui/win32/kestrova.exe
//       build/windows-release/bench/bare_win32/bare_designed_window.exe
//       build/windows-release/bench/bare_win32/bare_one_edit.exe
//
// Each program runs as a copy in a temporary folder of its own, with the Kestrova.ini that
// lies beside it, if one does, so that kestrova.exe starts as a copy in use or as a new one.
// Wine's server is started first and kept running (a warm start); each program is ended once
// its window is mapped. Prints each program's median, minimum and maximum, each program's
// time over each later one's (the median of the rounds' ratios) and the load average before
// and after.

#include "common/temp_folder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRounds = 25;
constexpr const char* kWindowName = "Kestrova";

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Starts argv in a process group of its own, which the programs it starts share. Its output
// goes to the null device: Wine's server and services, started by it, would otherwise keep
// the bench's own output open after the bench has ended.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    return pid;
}

void WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
}

bool IsNamed(Display* display, Window window) {
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) != 0 && name != nullptr &&
                       std::strcmp(name, kWindowName) == 0;
    if (name != nullptr)
        XFree(name);
    return named;
}

// Waits until a window named kWindowName is mapped; false after the time limit.
bool WaitForMap(Display* display, Clock::time_point limit) {
    while (Clock::now() < limit) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && IsNamed(display, event.xmap.window))
                return true;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, 10);
    }
    return false;
}

// One start of the program: the milliseconds to its window's map.
double StartToMap(Display* display, const std::string& program) {
    XSync(display, True); // events of earlier programs are gone
    const auto start = Clock::now();
    const pid_t pid = Spawn({"wine", program});
    const bool mapped = WaitForMap(display, start + std::chrono::seconds(60));
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ::killpg(pid, SIGKILL);
    WaitFor(pid);
    // Wine's server notices the end of the program's process before the next one starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!mapped)
        throw std::runtime_error(program + " mapped no window named Kestrova within 60 s");
    return milliseconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Measure(const std::vector<std::string>& programs) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display (run it under xvfb-run -a)");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<std::unique_ptr<kestrova::testing::TempFolder>> folders;
    std::vector<std::string> copies;
    for (const std::string& program : programs) {
        folders.push_back(std::make_unique<kestrova::testing::TempFolder>());
        copies.push_back(folders.back()->Path() / fs::path(program).filename());
        fs::copy_file(program, copies.back());
        // A settings file beside the program goes with it, as beside a copy in use.
        const fs::path settings = fs::path(program).parent_path() / "Kestrova.ini";
        if (fs::exists(settings))
            fs::copy_file(settings, folders.back()->Path() / "Kestrova.ini");
    }

    WaitFor(Spawn({"wineserver", "--persistent"}));
    for (const std::string& copy : copies) // the warm-up, not counted
        StartToMap(display, copy);

    const std::string loadBefore = LoadAverage();
    std::vector<std::vector<double>> times(copies.size());
    for (int round = 0; round < kRounds; ++round)
        for (size_t turn = 0; turn < copies.size(); ++turn) {
            const size_t which = (turn + static_cast<size_t>(round)) % copies.size();
            times[which].push_back(StartToMap(display, copies[which]));
        }
    const std::string loadAfter = LoadAverage();

    for (size_t i = 0; i < copies.size(); ++i) {
        const auto [least, most] = std::minmax_element(times[i].begin(), times[i].end());
        std::printf("%-26s start to map: median %6.1f ms (min %6.1f, max %6.1f, %d runs)\n",
                    fs::path(programs[i]).filename().c_str(), Median(times[i]), *least, *most,
                    kRounds);
    }
    for (size_t i = 0; i < copies.size(); ++i)
        for (size_t j = i + 1; j < copies.size(); ++j) {
            std::vector<double> ratios;
            ratios.reserve(kRounds);
            for (int round = 0; round < kRounds; ++round)
                ratios.push_back(times[i][static_cast<size_t>(round)] /
                                 times[j][static_cast<size_t>(round)]);
            std::printf("%s / %s: %.2f (median of the rounds' ratios)\n",
                        fs::path(programs[i]).filename().c_str(),
                        fs::path(programs[j]).filename().c_str(), Median(ratios));
        }
    std::printf("load average before %s, after %s\n", loadBefore.c_str(), loadAfter.c_str());
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::getenv("WINEPREFIX") == nullptr) {
        std::fprintf(stderr, "usage: WINEPREFIX=<prefix> start_to_map_bench PROGRAM.exe...\n");
        return 2;
    }
    try {
        return Measure(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
