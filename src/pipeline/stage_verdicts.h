// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/demultiplexer_output.h"
#include "pipeline/index_file.h"
#include "pipeline/job_list_state.h"
#include "pipeline/video_format.h"

#include <cstdint>
#include <optional>
#include <string>

// Whether a stage whose tool ran to its end did its work, judged by what the tool itself
// says of it; each gives what went wrong, in the tool's own words where it gave them, or the
// empty text when the stage did what it should.
namespace kestrova {

// The frames of a made AVI may differ from the frames to make by this many: the cut is
// given to the compressor in milliseconds, which it turns back into frames.
inline constexpr int64_t kFramesOff = 2;

// What a tool's run left to judge it by: its exit code, and what it printed, where the
// runner could tell them.
struct DemultiplexerRun {
    std::optional<int> exitCode;
    const DemultiplexerOutput* said = nullptr;
};

// Exit code 1: its -ini file is missing; 2: it had nothing to process; 0 and a last line
// "done..." when it finished.
[[nodiscard]] std::string DemultiplexingVerdict(const DemultiplexerRun& run);

// An index file that does not end with its FINISHED line was not finished.
[[nodiscard]] std::string IndexingVerdict(const IndexFile& index);

// The job list back with its job done, and an AVI file at the title's frame rate with the
// frames to make (as far as the index tells them).
struct MadeAvi {
    std::string name;
    int64_t frames = 0;
    std::optional<FrameRate> rate;
};
struct TitleToMake {
    std::optional<int64_t> frames;
    std::optional<FrameRate> rate;
};
[[nodiscard]] std::string CompressionVerdict(const JobListState& job, const MadeAvi& avi,
                                             const TitleToMake& title);

// "25", "29.97", "23.976": frames per second as a person reads them.
[[nodiscard]] std::string RateText(FrameRate rate);

} // namespace kestrova
