// SPDX-License-Identifier: GPL-2.0-or-later
// Measures what the Qt window costs while it waits for a tool: the processor time and the
// wake-ups of its thread while a tool runs and nothing else happens, and how long a run of
// three tools that end at once takes. Run it from a release build, under a display:
//   xvfb-run -a build/release/bench/tool_wait_bench

#include "common/temp_folder.h"
#include "filled_job.h"
#include "form/main_form_design.h"
#include "quiet_services.h"
#include "thread_cost.h"
#include "tools/standins.h"
#include "ui/application.h"
#include "ui/main_form_widget.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kestrova;
using Clock = std::chrono::steady_clock;
namespace standins = kestrova::testing::standins;

// Ends every running copy of program.
void KillAll(const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        // The overload with an error code is needed: entries of /proc that are no process, or
        // whose link may not be read, set error and are passed over instead of throwing. That also
        // keeps names that are no number away from stoi.
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (!error && exe == program)
            ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
    }
}

// The calling thread owns the window and runs the event loop, while a second thread sleeps, reads
// the costs and sends the clicks, so its own work does not count towards the window's thread.
int Measure(int argc, char** argv) {
    ui::Application application(argc, argv);
    const testing::TempFolder temp;
    const std::string java = standins::Install(standins::kJava, temp.Path(), "java");
    const std::string dgIndex = standins::Install(standins::kDGIndex, temp.Path(), "DGIndex");
    standins::Install(standins::kVirtualDub, temp.Path(), "VirtualDub.exe");

    ui::MainFormWidget window(bench::QuietServices());
    auto set = [&](const char* box, const std::string& text) {
        window.SetText(form::MainFormPosition(box), text);
    };
    const bench::FilledJob job = bench::JobIn(temp, java, dgIndex);
    for (const auto& [box, text] : job.texts)
        set(box, text);
    window.Form().SetVobSelection(job.vobSelection);
    window.SetCheckState(form::MainFormPosition("cckRunDemultiplexing"), 1);
    window.show();
    // Has to be asked here and not in the measurer, because MainThread names the thread that calls
    // it.
    const bench::LinuxThread mainThread = bench::MainThread("tool_wait_bench");

    std::thread measurer([&] {
        // Runs action on the window's thread and returns when it is done, so actions may use the
        // measurer's locals by reference. Called from the window's own thread it would wait for
        // itself for ever.
        auto onWindow = [&](auto action) {
            QMetaObject::invokeMethod(&window, action, Qt::BlockingQueuedConnection);
        };
        // Lets the work of showing the window settle before the idle cost is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto idleBefore = bench::CostOf(mainThread);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        bench::PrintWaitingCost("no run", idleBefore, bench::CostOf(mainThread), 5);

        standins::Control(java, "behaviour=hang\n");
        // Queued without waiting, unlike onWindow: Click lasts as long as the run, and the hanging
        // tool ends only when this thread kills it, so a blocking call would never return.
        QMetaObject::invokeMethod(&window,
                                  [&] { window.Form().Click(form::MainFormPosition("cmdStart")); });
        // Keeps the cost of the click and of starting the tool out of the figures.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto before = bench::CostOf(mainThread);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const auto after = bench::CostOf(mainThread);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        bench::PrintWaitingCost("waiting for a tool", before, after, seconds);
        // The exe links in /proc hold resolved paths, so a path through a symbolic link would
        // match no process.
        KillAll(std::filesystem::canonical(java).string());
        // The kill does not end the run at once. The form is asked every 10 ms until it has
        // finished, so that the timed clicks below do not fall into this run.
        for (bool running = true; running;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            onWindow([&] { running = window.Form().Running(); });
        }

        standins::Control(java, "behaviour=fail\n");
        standins::Control(dgIndex, "behaviour=fail\n");
        standins::Control(temp / "VirtualDub.exe", "behaviour=fail\n");
        onWindow([&] {
            window.SetCheckState(form::MainFormPosition("cckRunReindexing"), 1);
            window.SetCheckState(form::MainFormPosition("cckRunCompression"), 1);
        });
        std::vector<double> runs;
        for (int i = 0; i < 10; ++i) {
            onWindow([&] {
                // The clock is read on the window's thread, so the time the action waits in the
                // event queue is not part of the run.
                const auto clicked = Clock::now();
                window.Form().Click(form::MainFormPosition("cmdStart"));
                runs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
            });
        }
        std::sort(runs.begin(), runs.end());
        // With ten runs the median printed is index 5, the sixth shortest.
        std::printf("a run of three tools that end at once: min %.1f, median %.1f, max %.1f ms, "
                    "load average %.2f (caption: %s)\n",
                    runs.front(), runs[runs.size() / 2], runs.back(), bench::LoadAverage(),
                    window.windowTitle().toStdString().c_str());
        // Posted to the window's thread, where it ends the exec that Measure is waiting in.
        QMetaObject::invokeMethod(&window, [] { QCoreApplication::quit(); });
    });
    const int result = application.exec();
    // The measurer uses window, temp and the paths by reference, so it must have ended before they
    // are destroyed; a std::thread destroyed unjoined would also end the program.
    measurer.join();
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
