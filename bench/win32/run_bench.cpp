// SPDX-License-Identifier: GPL-2.0-or-later
// Times whole runs in kestrova.exe's own window, from the click on Start to the end of the
// run: one that simulates (every value read, the three files written, no tool started) and
// one whose three tools are stand-ins that end at once, in turns, so that both see the same
// load. What a run costs beyond its tools is the window's reading and the waits for them.
// Run it under Wine's display-less driver, from the Debug build (it needs the stand-ins):
//   wine build/windows/bench/win32/run_bench.exe

#include "common/temp_folder.h"
#include "filled_job.h"
#include "form/main_form_design.h"
#include "quiet_services.h"
#include "tools/standins.h"
#include "ui/win32/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using Clock = std::chrono::steady_clock;
namespace standins = kestrova::testing::standins;

int At(const char* name) {
    return form::MainFormPosition(name);
}

// The window filled as a user would for a run of the three stand-ins in temp.
void Fill(ui::win32::MainWindow& window, const testing::TempFolder& temp) {
    standins::Install(standins::kVirtualDub, temp.Path(), "VirtualDub.exe");
    const bench::FilledJob job =
        bench::JobIn(temp, standins::Install(standins::kJava, temp.Path(), "java"),
                     standins::Install(standins::kDGIndex, temp.Path(), "DGIndex.exe"));
    for (const auto& [box, text] : job.texts)
        window.SetText(At(box), text);
    window.Form().SetVobSelection(job.vobSelection);
    for (const char* stage : {"cckRunDemultiplexing", "cckRunReindexing", "cckRunCompression"})
        window.SetCheckState(At(stage), 1);
}

double RunMilliseconds(ui::win32::MainWindow& window) {
    const auto start = Clock::now();
    window.Form().Click(At("cmdStart"));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Series {
    const char* name;
    std::vector<double> milliseconds;
};

void Print(Series& series) {
    std::vector<double>& ms = series.milliseconds;
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.1f ms  (min %7.1f, max %7.1f, %zu runs)\n", series.name,
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

int Measure() {
    constexpr int kRounds = 15;
    const testing::TempFolder temp;
    ui::win32::MainWindow window(bench::QuietServices());
    window.Show(SW_SHOWNORMAL);
    Fill(window, temp);
    Series simulated{"simulated run", {}};
    Series tools{"three instant tools", {}};
    for (int round = 0; round < kRounds; ++round) {
        window.SetCheckState(At("cckSimulate"), 1);
        simulated.milliseconds.push_back(RunMilliseconds(window));
        window.SetCheckState(At("cckSimulate"), 0);
        tools.milliseconds.push_back(RunMilliseconds(window));
    }
    if (!std::filesystem::exists(temp.Path() / "out" / "Movie" / "Movie.avi"))
        std::fprintf(stderr, "no AVI written: the tools did not run\n");
    Print(simulated);
    Print(tools);
    return 0;
}

} // namespace

// A failure of the machine (no temporary folder, no stand-in) ends the measurement with its
// reason.
int main() {
    try {
        return Measure();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
