// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/ratio.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova::video {

// One decoded picture of a title, in 4:2:0: the luma plane of width × height samples and the
// two chroma planes of half the width and half the height, rounded up, each line after line.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;

    // The shape of the whole frame on the screen, from the aspect ratio information of the
    // sequence header and, where the stream has one, the display size of its sequence display
    // extension.
    Ratio displayAspect;
    // Frames per second.
    Ratio frameRate;
    // The picture's place in display order, in frames, from the time code of the group of
    // pictures it belongs to: nothing when no group header came before it.
    std::optional<int64_t> frame;
    // Where the program-stream pack that starts the picture lies in the title's bytes.
    uint64_t position = 0;

    [[nodiscard]] int32_t ChromaWidth() const { return (width + 1) / 2; }
    [[nodiscard]] int32_t ChromaHeight() const { return (height + 1) / 2; }
    [[nodiscard]] uint8_t Luma(int32_t x, int32_t line) const {
        return y[static_cast<size_t>(line) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

} // namespace kestrova::video
