// SPDX-License-Identifier: GPL-2.0-or-later
// Measures what the Win32 window costs while it waits for a tool, under Wine: the processor
// time and the wake-ups of its thread while a tool runs and nothing else happens, and how long
// a run of three tools that end at once takes. Run it under Wine from the Windows build:
//   wine build/windows/bench/win32/tool_wait_bench.exe

#include "common/temp_folder.h"
#include "filled_job.h"
#include "form/main_form_design.h"
#include "quiet_services.h"
#include "thread_cost.h"
#include "tools/standins.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kestrova;
using Clock = std::chrono::steady_clock;
namespace standins = kestrova::testing::standins;

// The main thread owns the window and runs its message loop, while a measurer thread reads that
// thread's cost and drives the phases. Where the measurer needs the form, it sends a function by
// kRun to a hidden second window, whose procedure Runner calls it on the main thread. First comes
// the cost with no run, then the cost with a hanging tool, which is killed. Once that run has
// ended, ten whole runs are timed and WM_CLOSE is posted to the main window.
constexpr UINT kRun = WM_APP;

// Runs a function sent from another thread on the window's thread, as the window handles its
// messages, while the sender waits.
LRESULT CALLBACK Runner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message carries only the address of the sender's function, which stays valid because
    // SendMessageW holds the sender until this returns. Posting kRun instead could leave the
    // address dangling.
    if (message == kRun) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    // Messages sent during creation come here too, and CreateWindowExW fails if WM_NCCREATE isn't
    // answered as the default does.
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Ends every running program of this process's children named name.
void KillChildren(const wchar_t* name) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        // Checking the parent spares programs of the same name that something else started. The
        // name is compared without regard to case.
        if (entry.th32ParentProcessID != ::GetCurrentProcessId() ||
            ::lstrcmpiW(entry.szExeFile, name) != 0)
            continue;
        if (const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
            ::TerminateProcess(process, 1);
            ::CloseHandle(process);
        }
    }
    ::CloseHandle(snapshot);
}

int Measure() {
    const testing::TempFolder temp;
    const std::string java = standins::Install(standins::kJava, temp.Path(), "java");
    const std::string dgIndex = standins::Install(standins::kDGIndex, temp.Path(), "DGIndex");
    const std::string virtualDub =
        standins::Install(standins::kVirtualDub, temp.Path(), "VirtualDub.exe");

    ui::win32::MainWindow window(bench::QuietServices());
    auto set = [&](const char* box, const std::string& text) {
        window.SetText(form::MainFormPosition(box), text);
    };
    const bench::FilledJob job = bench::JobIn(temp, java, dgIndex);
    for (const auto& [box, text] : job.texts)
        set(box, text);
    window.Form().SetVobSelection(job.vobSelection);
    // Only this stage is ticked here for the run that hangs; the other two are ticked before the
    // timed runs.
    window.SetCheckState(form::MainFormPosition("cckRunDemultiplexing"), 1);
    window.Show(SW_SHOWNORMAL);
    const bench::LinuxThread mainThread = bench::MainThread("tool_wait_bench_win32.exe");

    WNDCLASSW runnerClass{};
    runnerClass.lpfnWndProc = Runner;
    runnerClass.hInstance = ::GetModuleHandleW(nullptr);
    runnerClass.lpszClassName = L"KestrovaBenchRunner";
    ::RegisterClassW(&runnerClass);
    // A message-only window is never shown. A window's messages are handled by the thread that
    // created it, so it must be made here and not in the measurer.
    const HWND runner = ::CreateWindowExW(0, runnerClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                          HWND_MESSAGE, nullptr, runnerClass.hInstance, nullptr);
    // Returns only after the action has run, so actions may capture the measurer's locals by
    // reference and their results can be read straight afterwards.
    auto onWindow = [&](const std::function<void()>& action) {
        ::SendMessageW(runner, kRun, 0, reinterpret_cast<LPARAM>(&action));
    };
    auto click = [&] { window.Form().Click(form::MainFormPosition("cmdStart")); };

    std::thread measurer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto idleBefore = bench::CostOf(mainThread);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        bench::PrintWaitingCost("no run", idleBefore, bench::CostOf(mainThread), 5);

        // The behaviour is set before the click that starts the tool. That click is posted, since
        // a sent one would hold this thread until the run was over and nothing could be measured
        // meanwhile.
        standins::Control(java, "behaviour=hang\n");
        ::PostMessageW(window.Control(form::MainFormPosition("cmdStart")), BM_CLICK, 0, 0);
        // Lets the run get as far as waiting, so that its start isn't counted.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto before = bench::CostOf(mainThread);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const auto after = bench::CostOf(mainThread);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        bench::PrintWaitingCost("waiting for a tool", before, after, seconds);
        KillChildren(L"java.exe");
        for (bool running = true; running;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            onWindow([&] { running = window.Form().Running(); });
        }

        // This replaces java's hanging, with which the first timed run would never end.
        for (const std::string& tool : {java, dgIndex, virtualDub})
            standins::Control(tool, "behaviour=fail\n");
        onWindow([&] {
            window.SetCheckState(form::MainFormPosition("cckRunReindexing"), 1);
            window.SetCheckState(form::MainFormPosition("cckRunCompression"), 1);
        });
        std::vector<double> runs;
        for (int i = 0; i < 10; ++i)
            onWindow([&] {
                // Both times are taken on the window's thread, so the passing of the message
                // between threads isn't counted.
                const auto clicked = Clock::now();
                click();
                runs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
            });
        // Sorting puts the least first and the greatest last; of ten runs the one at index 5, the
        // upper of the middle two, is printed as the median.
        std::sort(runs.begin(), runs.end());
        std::printf("a run of three tools that end at once: min %.1f, median %.1f, max %.1f ms, "
                    "load average %.2f\n",
                    runs.front(), runs[runs.size() / 2], runs.back(), bench::LoadAverage());
        std::fflush(stdout);
        ::PostMessageW(window.Window(), WM_CLOSE, 0, 0);
    });
    const int result = ui::win32::RunMessageLoop(window.Window());
    // The measurer uses locals of this function by reference, so it must end before they do.
    measurer.join();
    return result;
}

} // namespace

// A failure of the machine (no temporary folder, no stand-in) ends the measurement with
// its reason.
int main() {
    try {
        return Measure();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
