// SPDX-License-Identifier: GPL-2.0-or-later
// Measures how soon the main window shows a typed key: the time from a key sent through the X
// server until the title box has repainted, with no run, while a tool runs and, given a
// folder of VOB files, while the preview detects borders over and over, and what the window
// costs while it waits for that tool (processor time and wake-ups of its thread).
// Run it under a display from a release build:
//   xvfb-run -a build/release/bench/typing_latency_bench [keys [VOB folder]]

#include "common/temp_folder.h"
#include "form/main_form_design.h"
#include "quiet_services.h"
#include "tools/standins.h"
#include "ui/application.h"
#include "ui/main_form_widget.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <random>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;
using Clock = std::chrono::steady_clock;
namespace standins = kestrova::testing::standins;

// The main thread runs the window's event loop while a second thread, the typist, sends keys,
// reads the main thread's costs and queues work for the window. The two meet in paintedAt: Type
// clears it and sends a key, PaintWatch stores the time of the next paint of the title box, and
// Type takes the difference. The phases follow in a fixed order: typing and waiting with no run,
// waiting and typing with a hanging tool, then, given a folder, typing during detection. The
// delays are printed after the last phase, and the typist then ends the event loop.
std::atomic<int64_t> paintedAt{0}; // steady clock, nanoseconds; 0 while waiting

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Notes the first repaint of the box after each key.
class PaintWatch : public QObject {
protected:
    // The time is taken as the paint event arrives, before the box handles it. The event is passed
    // on, so the box still paints as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt.load() == 0)
            paintedAt.store(Now());
        return QObject::eventFilter(watched, event);
    }
};

// Sends keys to the window and returns the delay of each until the box repainted, in ms.
std::vector<double> Type(Display* display, int keys) {
    // The fixed seed gives each call of Type the same series of gaps, so the phases are typed at
    // the same pace.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gap(20, 60);
    const KeyCode letter = XKeysymToKeycode(display, XK_a);
    const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
    std::vector<double> delays;
    for (int i = 0; i < keys; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        // Letter and backspace take turns, so each key changes the text and the box never grows by
        // more than one letter.
        const KeyCode key = i % 2 == 0 ? letter : backspace;
        // This must come before the key is sent: a time left from the last key would end the wait
        // at once, and clearing later could wipe out the new paint.
        paintedAt.store(0);
        const int64_t sent = Now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        // Xlib buffers requests, and the loop below makes no Xlib call that would send them.
        XFlush(display);
        // A key not painted within two seconds is given up. The 50 microsecond naps don't coarsen
        // the result, since the time is taken by the filter and not here.
        while (paintedAt.load() == 0 && Now() - sent < 2'000'000'000)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        // A key given up leaves no delay, so the result can be shorter than keys, or empty.
        // Nanoseconds become milliseconds: 3,500,000 gives 3.5.
        if (paintedAt.load() != 0)
            delays.push_back(static_cast<double>(paintedAt.load() - sent) / 1e6);
    }
    return delays;
}

void Print(const char* what, std::vector<double> delays) {
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) {
        std::printf("%s: no key was painted\n", what);
        return;
    }
    // Picks a delay by its rank in the sorted list, without interpolation: of 300 delays, at(0.5)
    // is the one at index 150 and at(0.9) the one at index 270. The limit keeps a share of 1
    // inside the list.
    auto at = [&](double share) {
        return delays[std::min(delays.size() - 1,
                               static_cast<size_t>(share * static_cast<double>(delays.size())))];
    };
    std::printf("%-22s keys %3zu  min %6.2f  median %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f ms\n",
                what, delays.size(), delays.front(), at(0.5), at(0.9), at(0.99), delays.back());
}

// The main thread's processor time in seconds and its voluntary context switches so far.
std::pair<double, long> MainThreadCost(pthread_t mainThread) {
    // This clock can be read from another thread, so the typist measures the main thread without
    // waking it.
    clockid_t clock{};
    timespec used{};
    pthread_getcpuclockid(mainThread, &clock);
    clock_gettime(clock, &used);
    // On Linux the main thread's id equals the process id, so this is its own status and not that
    // of the typist. Both values count from the thread's start; callers subtract two readings.
    std::ifstream status("/proc/self/task/" + std::to_string(::getpid()) + "/status");
    long switches = 0;
    // The match is tied to the start of the line, or the nonvoluntary_ctxt_switches line would
    // match too.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            switches = std::stol(line.substr(line.find(':') + 1));
    return {static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9, switches};
}

// Ends the hanging stand-in the run waits for.
void KillTool(const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        // Entries that are no process, or whose link can't be read, give an error and are passed
        // over, so only a process number reaches stoi. The link holds a resolved path, so program
        // must be canonical.
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (!error && exe == program)
            ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
    }
}

int Measure(int argc, char** argv) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 300;
    ui::Application application(argc, argv);
    testing::TempFolder temp;
    const std::string java = standins::Install(standins::kJava, temp.Path(), "java");
    // A hanging tool keeps the run waiting until KillTool ends it.
    standins::Control(java, "behaviour=hang\n");
    std::filesystem::create_directory(temp.Path() / "out");
    // Everything the demultiplexing stage needs, so that Start's check lets the run begin.
    std::filesystem::create_directory(temp.Path() / "dvd");
    testing::WriteBytes(temp / "dvd/VTS_01_1.VOB", "");
    testing::WriteBytes(temp / "ProjectX.jar", "");

    ui::MainFormWidget window(bench::QuietServices());
    auto set = [&](const char* box, const std::string& text) {
        window.SetText(form::MainFormPosition(box), text);
    };
    set("txtOutputFolder", temp / "out");
    set("txtTitle", "Movie");
    set("txtJavaPath", java);
    set("txtProjectXPath", temp / "ProjectX.jar");
    set("txtVOBFolder", temp / "dvd");
    window.Form().SetVobSelection("VTS_01_1.VOB");
    set("txtVirtualDubFolder", temp.Path().string());
    set("txtARInput", "1");
    window.SetCheckState(form::MainFormPosition("cckRunDemultiplexing"), 1);
    window.show();
    QLineEdit* title = window.findChild<QLineEdit*>("txtTitle");
    PaintWatch watch;
    title->installEventFilter(&watch);

    // The typist gets a connection of its own, apart from Qt's. It is opened before the thread
    // starts, so the early return below leaves no thread unjoined.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return 1;
    }
    // Taken here because pthread_self inside the typist would name the typist.
    const pthread_t mainThread = pthread_self();
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Widgets belong to the main thread, so work on them is queued there. The call returns
        // before the work is done, hence the pauses that follow such calls.
        QMetaObject::invokeMethod(&window, [&] {
            window.activateWindow();
            title->setFocus();
        });
        // A bare X server has no window manager to hand out the focus, and without it the keys
        // would not reach the window.
        XSetInputFocus(display, static_cast<Window>(window.winId()), RevertToParent, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<double> idle = Type(display, keys);
        // The focus leaves the title box, whose blinking cursor would add wake-ups to the idle
        // cost.
        QMetaObject::invokeMethod(&window,
                                  [&] { window.findChild<QWidget*>("cmdStart")->setFocus(); });
        const auto [idleUsedBefore, idleSwitchesBefore] = MainThreadCost(mainThread);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const auto [idleUsedAfter, idleSwitchesAfter] = MainThreadCost(mainThread);
        // Seconds used in 10 s times 100 / 10 give per cent: 0.05 s is 0.5 %.
        std::printf("no run, 10 s: processor %.3f %% of a core, %.1f wake-ups a second\n",
                    10 * (idleUsedAfter - idleUsedBefore),
                    static_cast<double>(idleSwitchesAfter - idleSwitchesBefore) / 10.0);

        QMetaObject::invokeMethod(&window,
                                  [&] { window.Form().Click(form::MainFormPosition("cmdStart")); });
        // Keeps the cost of starting the run out of the first reading.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto [usedBefore, switchesBefore] = MainThreadCost(mainThread);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const auto [usedAfter, switchesAfter] = MainThreadCost(mainThread);
        std::printf("caption while waiting: %s\n", window.windowTitle().toStdString().c_str());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        QMetaObject::invokeMethod(&window, [&] { title->setFocus(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<double> running = Type(display, keys);
        // The tool has to live until both the waiting cost and the typing during the run are
        // measured.
        KillTool(std::filesystem::canonical(java).string());

        std::vector<double> detecting;
        if (argc > 2) {
            QMetaObject::invokeMethod(&window, [&] {
                set("txtVOBFolder", argv[2]);
                window.Form().Click(form::MainFormPosition("cmdPreview"));
            });
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // A detection begun anew every 100 ms keeps the window's idle turns busy with
            // decoding while the keys come.
            std::atomic<bool> typing{true};
            std::thread detector([&] {
                while (typing.load()) {
                    QMetaObject::invokeMethod(&window, [&] {
                        // No preview may be open yet when this runs; the turn is then skipped.
                        if (form::PreviewForm* preview = window.Form().OpenPreviewForm())
                            preview->cmdDetect_Click();
                    });
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
            // The preview was opened since the last typing, so the focus is given to the title box
            // again.
            QMetaObject::invokeMethod(&window, [&] {
                window.activateWindow();
                title->setFocus();
            });
            XSetInputFocus(display, static_cast<Window>(window.winId()), RevertToParent,
                           CurrentTime);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            detecting = Type(display, keys);
            // The flag falls before the join, which would otherwise never return, and both come
            // before the flag goes out of scope.
            typing.store(false);
            detector.join();
        }

        Print("no run", idle);
        Print("while a tool runs", running);
        if (argc > 2)
            Print("while the preview detects", detecting);
        // A share of one core: 1 s used in 20 s is 0.05, printed as 5 %.
        const double cpu = (usedAfter - usedBefore) / seconds;
        std::printf("waiting for the tool, %.1f s: processor %.3f %% of a core, %.1f wake-ups "
                    "a second\n",
                    seconds, 100 * cpu,
                    static_cast<double>(switchesAfter - switchesBefore) / seconds);
        QMetaObject::invokeMethod(&window, [] { QCoreApplication::quit(); });
    });
    const int result = application.exec();
    // The typist uses the display and the locals of this function, so it must end before they go.
    typist.join();
    XCloseDisplay(display);
    return result;
}

} // namespace

// A failure of the machine (no temporary folder, no stand-in) ends the measurement with
// its reason.
int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
