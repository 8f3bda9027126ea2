// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/ratio.h"

#include <cstdint>

namespace kestrova::video {

// The shape of one sample of a frame of width × height shown at displayAspect: its width
// over its height. A compressor that scales the height by its inverse and leaves the width
// makes the samples square: 16/15 for PAL at 4:3, 64/45 at 16:9, 8/9 and 32/27 for NTSC.
[[nodiscard]] inline Ratio SampleAspect(int32_t width, int32_t height, Ratio displayAspect) {
    return Reduced(displayAspect.numerator * height, displayAspect.denominator * width);
}

} // namespace kestrova::video
