// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the process runner without a window: the time a run of three tools that end at
// once takes, with the waits it made, and the processor time Kestrova spends while it waits
// for a tool. tool_wait_bench measures the same with the window.
// Run it from a release build: build/release/bench/exec_cmd_bench

#include "common/temp_folder.h"
#include "pipeline/command_lines.h"
#include "platform/wait.h"
#include "services/exec_cmd.h"
#include "tools/standins.h"

#include <sys/resource.h>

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

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Round {
    double milliseconds = 0;
    int waits = 0;
};

// A plain wait that counts itself.
WaitFunction Counted(int& waits) {
    return [&waits](const std::vector<platform::WaitHandle>& handles,
                    platform::WaitClock::time_point until) {
        ++waits;
        return platform::WaitUntil(handles, until);
    };
}

// The three stand-ins, each ending as soon as it has written its output, run one after
// the other the way a conversion runs them.
Round RunThreeTools(const testing::TempFolder& temp) {
    const std::string java = standins::Install(standins::kJava, temp.Path(), "java");
    const std::string dgIndex = standins::Install(standins::kDGIndex, temp.Path(), "DGIndex.exe");
    standins::Install(standins::kVirtualDub, temp.Path(), "VirtualDub.exe");
    const std::string work = temp / "Movie";
    std::filesystem::create_directories(work);
    testing::WriteBytes(work + "/virtualdub.avs", "AudioDub(Video,Audio)\r\n");
    testing::WriteBytes(temp / "VirtualDub.jobs", "VirtualDub.Open(\"" + work +
                                                      "/virtualdub.avs\",\"\",0);\r\n"
                                                      "VirtualDub.SaveAVI(\"" +
                                                      work + "/Movie.avi\");\r\n");
    const std::string lines[] = {
        ProjectXCommand(java, temp / "ProjectX.jar", work, temp.Path().string() + '/',
                        {"VTS_01_1.VOB"}, PathStyle::Posix),
        DGIndexCommand(dgIndex, work, "ProjectXOut.m2v", PathStyle::Posix),
        VirtualDubCommand(temp.Path().string() + '/'),
    };
    Round round;
    const auto start = Clock::now();
    for (const std::string& line : lines)
        ExecCmd(line, -1, Counted(round.waits));
    round.milliseconds = Milliseconds(Clock::now() - start);
    if (!std::filesystem::exists(work + "/Movie.avi"))
        std::fprintf(stderr, "no AVI written\n");
    return round;
}

void MeasureThreeTools() {
    constexpr int kRounds = 10;
    std::vector<Round> rounds;
    for (int i = 0; i < kRounds; ++i) {
        const testing::TempFolder temp;
        rounds.push_back(RunThreeTools(temp));
    }
    std::vector<double> times;
    for (const Round& round : rounds) {
        times.push_back(round.milliseconds);
        std::printf("three tools: %7.1f ms in %d waits\n", round.milliseconds, round.waits);
    }
    std::sort(times.begin(), times.end());
    std::printf("three tools: min %.1f ms, median %.1f ms, max %.1f ms\n", times.front(),
                times[times.size() / 2], times.back());
}

void MeasureWaitingCpu() {
    const std::string line = '"' + std::string(standins::kProbe) + "\" sleep 10000";
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    int waits = 0;
    ExecCmd(line, -1, Counted(waits));
    const double wall = Milliseconds(Clock::now() - start) / 1000;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("waiting: %.2f s wall, %d waits, %.2f ms CPU = %.4f%% of one core\n", wall, waits,
                cpu * 1000, 100 * cpu / wall);
}

int Measure() {
    MeasureThreeTools();
    MeasureWaitingCpu();
    return 0;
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
