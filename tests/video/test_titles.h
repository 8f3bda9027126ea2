// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/intra_encoder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kestrova::video::testing {

// The VOB bytes of a 16:9 film letterboxed in its frame, an eighth of the height black at
// the top and at the bottom: flat grey pictures, one a group of pictures, whose time codes
// count from firstPicture; each video pack followed by that many audio packs.
inline std::string LetterboxedTitle(int pictures, int width = 720, int height = 576,
                                    int audioPacks = 0, int firstPicture = 0) {
    std::vector<Planes> planes;
    planes.reserve(static_cast<size_t>(pictures));
    for (int number = 0; number < pictures; ++number) {
        Planes picture = GreyPlanes(width, height, 110);
        for (int line = 0; line < height; ++line)
            if (line < height / 8 || line >= height - height / 8)
                std::fill_n(picture.y.begin() + static_cast<std::ptrdiff_t>(line) * width, width,
                            uint8_t{16});
        planes.push_back(picture);
    }
    EncoderOptions options;
    options.aspectCode = 3; // 16:9
    options.firstPicture = firstPicture;
    return ProgramStream(EncodeIntraStream(planes, options), audioPacks);
}

} // namespace kestrova::video::testing
