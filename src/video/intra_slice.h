// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/stream_headers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrova::video {

// The planes of a frame being decoded, whole macroblocks wide and high, and which macroblocks
// of the picture at hand (a frame, or one field) have been decoded.
struct FramePlanes {
    int32_t columns = 0; // macroblocks
    int32_t rows = 0;    // macroblocks of the frame
    std::vector<uint8_t> y, cb, cr;
    std::vector<uint8_t> decoded; // one per macroblock of the picture: columns × its rows

    FramePlanes(const Sequence& sequence);
    [[nodiscard]] int32_t LumaWidth() const { return columns * 16; }
    [[nodiscard]] int32_t ChromaWidth() const { return columns * 8; }
    // Rows of macroblocks of a picture of that structure: a field has half the frame's.
    [[nodiscard]] int32_t PictureRows(PictureStructure structure) const {
        return structure == PictureStructure::Frame ? rows : rows / 2;
    }
    // Forgets which macroblocks were decoded, for the next picture.
    void BeginPicture(PictureStructure structure);
    [[nodiscard]] bool Whole() const;
};

// Decodes the slice whose start code ends in verticalCode (1 to 0xAF) from the bytes after
// its start code up to the next start code, into the planes. False when the slice is damaged
// or is not intra coded; the macroblocks decoded before the damage stay.
[[nodiscard]] bool DecodeIntraSlice(std::span<const uint8_t> bytes, int verticalCode,
                                    const Sequence& sequence, const PictureCoding& picture,
                                    FramePlanes& planes);

} // namespace kestrova::video
