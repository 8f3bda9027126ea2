// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova {

// What an indexer's project file (DGIndexOut.d2v) tells of the title. After its header
// (files, then "Key=value" settings) come its data lines, one per group of pictures:
// "<info> <matrix> <file> <position> <skip> <vob> <cell>" and one flag byte per picture in
// hexadecimal, the last line closed by "ff"; a complete file ends with a line
// "FINISHED  nn.nn% FILM" (or VIDEO).
struct IndexFile {
    bool finished = false;
    // The frames that the frame server makes of the pictures. Honouring the pulldown flags
    // (Field_Operation=0), it shows each picture for two fields and one more when the
    // picture's repeat-first-field bit is set, so soft-telecined film becomes more frames
    // than pictures; forced film and raw frames give one frame per picture.
    int64_t frames = 0;
    // The frame rate that the frame server gives the clip: Frame_Rate=25000 (25/1).
    std::optional<FrameRate> rate;
};

[[nodiscard]] IndexFile ReadIndexFile(std::string_view text);

// The byte position that the last whole data line of part of an index file (its end, as
// the indexer has written it so far) names in the video stream; nothing when the part holds
// no whole data line.
[[nodiscard]] std::optional<uint64_t> LastIndexedPosition(std::string_view tail);

} // namespace kestrova
