// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/stage_verdicts.h"

#include <cmath>
#include <cstdio>

namespace kestrova {
namespace {

constexpr int kIniMissing = 1;
constexpr int kNothingToProcess = 2;

// Rates as close as these are one: the compressor writes 30000/1001 as 29.97 in its own
// terms, AviSynth's error clip runs at 24 against a film's 23.976.
constexpr double kSameRate = 1e-4;

// The tolerance is relative to b, the wanted rate. 30000/1001 against 29.97 differs by about
// 0.00003, well within 0.003, so they are the same; 24 against 23.976 differs by 0.024, beyond
// 0.0024, so they are not.
bool SameRate(FrameRate a, FrameRate b) {
    const double x = static_cast<double>(a.numerator) / a.denominator;
    const double y = static_cast<double>(b.numerator) / b.denominator;
    return std::fabs(x - y) <= kSameRate * y;
}

} // namespace

std::string RateText(FrameRate rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f",
                  rate.denominator != 0 ? static_cast<double>(rate.numerator) / rate.denominator
                                        : 0.0);
    std::string shown = text;
    // The text has three decimals at this point, so the loop stops at the decimal point at the
    // latest: "30.000" becomes "30." and then "30", never "3".
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

std::string DemultiplexingVerdict(const DemultiplexerRun& run) {
    // Either source may be missing: said is null without output, and an empty exitCode equals none
    // of the codes. What is there is judged alone, and with neither the verdict is empty.
    const bool nothing = run.said && run.said->FoundNothing();
    // Asked before the other codes, so output that tells of nothing found decides whatever the
    // exit code is.
    if (run.exitCode == kNothingToProcess || nothing)
        return "ProjectX found nothing to process";
    if (run.exitCode == kIniMissing)
        return "ProjectX stopped: its -ini file was not found";
    if (run.exitCode && *run.exitCode != 0)
        return "ProjectX ended with exit code " + std::to_string(*run.exitCode);
    // Reached with exit code 0 or with none, so a tool that returned 0 is still faulted when its
    // output lacks the closing word.
    if (run.said && !run.said->SaidDone())
        return "ProjectX did not finish";
    return {};
}

std::string IndexingVerdict(const IndexFile& index) {
    return index.finished ? std::string() : "the indexer did not finish DGIndexOut.d2v";
}

std::string CompressionVerdict(const JobListState& job, const MadeAvi& avi,
                               const TitleToMake& title) {
    // An empty state equals neither kFailed nor kAborted and falls through to the test for a
    // missing state, which has to stay ahead of the lines that dereference it.
    if (job.state == JobListState::kFailed)
        return job.error.empty() ? "compression failed" : "compression failed: " + job.error;
    if (job.state == JobListState::kAborted)
        return "compression was aborted";
    if (!job.state || *job.state == 0)
        return "the compressor did not run its job";
    if (*job.state == JobListState::kRunning)
        return "the compressor did not finish its job";
    if (*job.state != JobListState::kDone)
        return "the compressor left its job in state " + std::to_string(*job.state);
    // A rate or frame count the title does not know switches off its own check. An AVI without a
    // rate counts as off when the title has one. For 1000 frames wanted, 998 to 1002 pass.
    const bool rateOff = title.rate && (!avi.rate || !SameRate(*avi.rate, *title.rate));
    const bool framesOff = title.frames && std::llabs(avi.frames - *title.frames) > kFramesOff;
    if (!rateOff && !framesOff)
        return {};
    const std::string made = std::to_string(avi.frames) + " frames" +
                             (avi.rate ? " at " + RateText(*avi.rate) + " fps" : std::string());
    const std::string wanted =
        (title.frames ? std::to_string(*title.frames) + " frames" : std::string("its frames")) +
        (title.rate ? " at " + RateText(*title.rate) + " fps" : std::string());
    return avi.name + " holds " + made + ", not the title's " + wanted;
}

} // namespace kestrova
