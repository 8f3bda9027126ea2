// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrova {

// Counts the video frames of an AVI file while its writer is still adding to it: the chunks
// "NNdc" and "NNdb" (a compressed or an uncompressed frame of stream NN; an empty one
// repeats the frame before it and counts too) inside the "movi" lists of its RIFF parts, the
// "AVI " part first and, past 1 GB, the "AVIX" parts after it. The sizes of the parts and
// lists are only written at the end, so the walk does not rely on them: it steps from chunk
// to chunk, into the parts and the "movi" and "rec " lists, over everything else, and stops
// before a chunk that is not wholly there yet, where the next look resumes. The frame rate
// is the first video stream's, from its header (dwRate / dwScale).
class AviFrames {
public:
    // size: the file's length now; read(offset, length): up to length of its bytes from
    // offset on.
    using Reader = std::function<std::string(uint64_t offset, size_t length)>;

    // Walks on over what has been written since the last look.
    void Update(uint64_t size, const Reader& read);
    // The same for the file at path, looked at without waiting; a missing file adds nothing.
    void UpdateFromFile(const std::string& path);

    [[nodiscard]] int64_t Frames() const { return frames_; }
    [[nodiscard]] std::optional<FrameRate> Rate() const { return rate_; }

private:
    bool Step(uint64_t size, const Reader& read);
    void ReadHeaderList(const std::string& list);

    uint64_t at_ = 0;
    bool started_ = false; // past the file's first RIFF header
    int64_t frames_ = 0;
    std::optional<FrameRate> rate_;
};

} // namespace kestrova
