// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the preview's reading of a title: one intra picture decoded from places spread over
// it, and the whole border detection, each step of which the window waits for. Give it a
// folder; when that holds no VTS_*.VOB file it first makes a title of about 1 GB there with
// ffmpeg (a minute of letterboxed PAL video, its file repeated). Run it from a release build:
//   build/release/bench/video_bench FOLDER
// and the Windows build under Wine over the same folder:
//   wine build/windows/bench/video_bench.exe FOLDER

#include "pipeline/vob_listing.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "video/border_detection.h"
#include "video/intra_picture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kTitleSize = uint64_t{1} << 30;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool MakeTitle(const std::string& folder) {
    const std::string part = folder + "/part.vob";
    platform::Process ffmpeg;
    const std::string line =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
        "testsrc2=size=720x432:rate=25,pad=720:576:0:72:black -f lavfi -i "
        "sine=frequency=1000:sample_rate=48000 -t 60 -c:v mpeg2video -g 12 -bf 2 -b:v 8M "
        "-maxrate 9M -bufsize 1835k -aspect 16:9 -c:a ac3 -b:a 192k -f vob \"" +
        part + "\"";
    if (!ffmpeg.Start(line))
        return false;
    while (ffmpeg.Poll() == platform::kWaitRunning)
        platform::Pause(100);
    ffmpeg.Release();
    std::ifstream in(part, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    std::ofstream out(folder + "/VTS_01_1.VOB", std::ios::binary);
    for (uint64_t written = 0; written < kTitleSize; written += bytes.size())
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::remove(part.c_str());
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: video_bench FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> names = VobFileNames(folder + "/");
    if (names.empty()) {
        std::printf("making a title of 1 GB in %s\n", folder.c_str());
        if (!MakeTitle(folder)) {
            std::fprintf(stderr, "no title made: is ffmpeg on PATH?\n");
            return 1;
        }
        names = VobFileNames(folder + "/");
    }
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names)
        paths.push_back(folder + "/" += name);
    video::TitleFiles title(paths);
    std::printf("title: %zu files, %.2f GB\n", paths.size(),
                static_cast<double>(title.Size()) / 1e9);

    // One intra picture from each of 200 places, the first read of each place not cached by
    // the decoder (it keeps nothing between calls).
    std::vector<double> times;
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        const uint64_t from = title.Size() / 200 * static_cast<uint64_t>(i);
        const auto start = Clock::now();
        const auto picture = video::DecodeIntraPicture(title, from);
        times.push_back(Milliseconds(Clock::now() - start));
        found += picture ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    std::printf("one intra picture: median %.2f ms, mean %.2f ms, slowest %.2f ms (%d of 200 "
                "places gave one)\n",
                times[times.size() / 2],
                std::accumulate(times.begin(), times.end(), 0.0) /
                    static_cast<double>(times.size()),
                times.back(), found);

    // The whole detection, five times; the window handles its events between two steps.
    for (int run = 0; run < 5; ++run) {
        video::BorderDetection detection(title);
        double slowestStep = 0;
        const auto start = Clock::now();
        for (;;) {
            const auto stepStart = Clock::now();
            if (!detection.Step())
                break;
            slowestStep = std::max(slowestStep, Milliseconds(Clock::now() - stepStart));
        }
        const double total = Milliseconds(Clock::now() - start);
        const video::BorderProposal proposal = detection.Proposal();
        std::printf("detection: %.1f ms, slowest step %.2f ms, %d of %d samples kept", total,
                    slowestStep, proposal.kept, proposal.samples);
        if (proposal.margins)
            std::printf(", margins left %d top %d right %d bottom %d", (*proposal.margins)[0],
                        (*proposal.margins)[1], (*proposal.margins)[2], (*proposal.margins)[3]);
        std::printf("\n");
    }
    return 0;
}
