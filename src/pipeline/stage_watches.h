// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/avi_frames.h"
#include "pipeline/demultiplexer_output.h"
#include "pipeline/indexer_output.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How far the tool of a stage has come while it runs: from what it prints where it prints
// its per cent, else from the file it writes against what it reads. Files are looked at
// without waiting for their writer.
namespace kestrova {

// The video stream that the demultiplexer writes against the video in the VOB files, which
// is most of their bytes (the rest: audio, subtitles, navigation).
class DemultiplexingWatch {
public:
    static constexpr double kVideoShareOfVob = 0.9;

    DemultiplexingWatch(const std::vector<uint64_t>& vobSizes, std::vector<std::string> videoFiles);

    void Output(std::string_view piece) { said_.Feed(piece); }
    [[nodiscard]] std::optional<double> Done() const;
    const DemultiplexerOutput& Said() const { return said_; }

private:
    DemultiplexerOutput said_;
    uint64_t vobBytes_ = 0;
    std::vector<std::string> videoFiles_;
};

// The last position that the index file names against the video stream's size.
class IndexingWatch {
public:
    IndexingWatch(std::string indexFile, std::string videoFile);

    void Output(std::string_view piece) { said_.Feed(piece); }
    [[nodiscard]] std::optional<double> Done() const;

private:
    IndexerOutput said_;
    std::string indexFile_;
    std::string videoFile_;
};

// The frames in the growing AVI file against the frames to make; nothing when those are not
// known.
class CompressionWatch {
public:
    CompressionWatch(std::string aviFile, std::optional<int64_t> framesToMake);

    [[nodiscard]] std::optional<double> Done();
    // Counted over the whole file as it stands now.
    const AviFrames& Frames();

private:
    std::string aviFile_;
    std::optional<int64_t> framesToMake_;
    AviFrames frames_;
};

} // namespace kestrova
