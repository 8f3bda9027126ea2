// Measures the process runner: the time a run of the three tools costs beyond the pauses of
// its polling cycles, and the processor time Kestrova spends while it waits for a tool.
// Run it from a release build: build/release/bench/exec_cmd_bench

#include "common/temp_folder.h"
#include "pipeline/command_lines.h"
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
    int cycles = 0;
};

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
        ExecCmd(line, -1, [&] { ++round.cycles; });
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
    std::vector<double> overheads;
    for (const Round& round : rounds) {
        overheads.push_back(round.milliseconds - round.cycles * 100.0);
        std::printf("three tools: %7.1f ms in %d cycles (%.1f ms beyond the pauses)\n",
                    round.milliseconds, round.cycles, overheads.back());
    }
    std::sort(overheads.begin(), overheads.end());
    std::printf("three tools: beyond the pauses min %.1f ms, median %.1f ms, max %.1f ms\n",
                overheads.front(), overheads[overheads.size() / 2], overheads.back());
}

void MeasureWaitingCpu() {
    const std::string line = '"' + std::string(standins::kProbe) + "\" sleep 10000";
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    int cycles = 0;
    ExecCmd(line, -1, [&] { ++cycles; });
    const double wall = Milliseconds(Clock::now() - start) / 1000;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("waiting: %.2f s wall, %d cycles, %.2f ms CPU = %.4f%% of one core\n", wall, cycles,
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
