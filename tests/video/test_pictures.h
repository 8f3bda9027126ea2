// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/intra_encoder.h"
#include "video/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace kestrova::video::testing {

// The place of a sample in a plane width samples wide.
inline size_t At(int x, int line, int width) {
    return static_cast<size_t>(line) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// A picture with detail in every block and both fields different, so that a misplaced
// block, line or field shows: gradients, rings and a moving bar, different for each number.
inline Planes PatternPlanes(int width, int height, int number) {
    Planes planes = GreyPlanes(width, height, 0);
    for (int line = 0; line < height; ++line)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0 - number * 7;
            const double dy = line - height / 2.0;
            const double ring = 60 * std::sin(std::sqrt(dx * dx + dy * dy) / 6.0);
            const int bar = (x + number * 16) % 64 < 8 ? 70 : 0;
            const int comb = line % 2 == 0 ? 0 : 25;
            planes.y[At(x, line, width)] = static_cast<uint8_t>(
                std::clamp(110 + ring + bar + comb + x * 40.0 / width, 16.0, 235.0));
        }
    const int chromaWidth = (width + 1) / 2;
    for (size_t i = 0; i < planes.cb.size(); ++i) {
        const int x = static_cast<int>(i) % chromaWidth;
        const int line = static_cast<int>(i) / chromaWidth;
        planes.cb[i] = static_cast<uint8_t>(64 + (x * 128) / chromaWidth);
        planes.cr[i] =
            static_cast<uint8_t>(200 - (line * 128) / ((height + 1) / 2) - (line % 2) * 20);
    }
    return planes;
}

// The peak signal-to-noise ratio of a plane against its reference, in dB; infinite when they
// are equal, 0 when their sizes differ.
inline double Psnr(const std::vector<uint8_t>& plane, const uint8_t* reference, size_t size) {
    if (plane.size() != size)
        return 0;
    double squares = 0;
    for (size_t i = 0; i < size; ++i) {
        const double difference = static_cast<double>(plane[i]) - static_cast<double>(reference[i]);
        squares += difference * difference;
    }
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(size) / squares);
}

} // namespace kestrova::video::testing
