// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/demultiplexer_output.h"

#include <algorithm>

namespace kestrova {
namespace {

// Turns the demultiplexer's output into one share of the stage that never falls. The line splitter
// passes on each ended segment, in which the messages are looked for, and each growing one, from
// which a per cent is taken. Until the audio check begins, per cents are scaled by the current
// file's place among all bytes; after that they fill the last 5 per cent.
constexpr std::string_view kAudioCheck = "check & synchronize audio file";
constexpr std::string_view kDone = "done...";
constexpr std::string_view kNoInput = "no input file...";

bool Begins(std::string_view segment, std::string_view what) {
    return AfterControlCharacters(segment).substr(0, what.size()) == what;
}

} // namespace

DemultiplexerOutput::DemultiplexerOutput(const std::vector<uint64_t>& vobSizes) {
    // Files of unknown size count as equal, so that the per cents still rise file by file.
    uint64_t total = 0;
    for (uint64_t size : vobSizes)
        total += size;
    const bool known = total > 0;
    if (!known)
        total = std::max<uint64_t>(vobSizes.size(), 1);
    uint64_t sum = 0;
    for (uint64_t size : vobSizes) {
        sum += known ? size : 1;
        upToEnd_.push_back(static_cast<double>(sum) / static_cast<double>(total));
    }
    // Percent indexes this list and subtracts 1 from its size, so it must hold an entry even when
    // there are no files.
    if (upToEnd_.empty())
        upToEnd_.push_back(1);
}

void DemultiplexerOutput::Feed(std::string_view piece) {
    lines_.Feed(
        piece,
        [this](std::string_view segment, bool) {
            Ended(segment);
            taken_ = false;
        },
        [this](std::string_view segment, bool begunByReturn) { Grew(segment, begunByReturn); });
}

void DemultiplexerOutput::Ended(std::string_view segment) {
    if (Begins(segment, kAudioCheck))
        checkingAudio_ = true;
    done_ = done_ || Begins(segment, kDone);
    nothing_ = nothing_ || Begins(segment, kNoInput);
}

// A per cent is read as soon as its " %" has arrived, since the next message can follow it on
// the same line.
void DemultiplexerOutput::Grew(std::string_view segment, bool begunByReturn) {
    if (!begunByReturn || taken_)
        return;
    const int value = LeadingPercent(segment, " %");
    if (value < 0)
        return;
    taken_ = true;
    Percent(std::min(value, 100));
}

void DemultiplexerOutput::Percent(int value) {
    double fraction = 0;
    if (checkingAudio_) {
        fraction = 1 - kAudioCheckShare + kAudioCheckShare * value / 100.0;
    } else {
        if (last_ >= 0 && value < last_)
            file_ = std::min(file_ + 1, upToEnd_.size() - 1);
        last_ = value;
        // For files of 100 and 300 bytes the ends are 0.25 and 1: the first file finishes at 0.95
        // * 0.25 = 0.2375, and the second starts at 25 per cent, which gives 0.2375 again.
        fraction = (1 - kAudioCheckShare) * upToEnd_[file_] * value / 100.0;
    }
    // The check's per cents may start again for another audio stream; the maximum holds the share
    // still until they catch up.
    fraction_ = std::max(fraction_.value_or(0), fraction);
}

bool DemultiplexerOutput::SaidDone() const {
    // The message may still lack its line end and so not have reached Ended, hence the look at the
    // open segment.
    return done_ || Begins(lines_.Open(), kDone);
}

bool DemultiplexerOutput::FoundNothing() const {
    return nothing_ || Begins(lines_.Open(), kNoInput);
}

} // namespace kestrova
