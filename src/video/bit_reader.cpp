// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/bit_reader.h"

namespace kestrova::video {

uint32_t BitReader::Peek32NearEnd() const {
    const size_t at = static_cast<size_t>(position_ >> 3);
    uint64_t window = 0;
    // Below 8 bytes the missing ones enter as zeros, so the final shift works as in Peek32:
    // position 13 starts at byte 1 and drops 5 bits.
    for (size_t i = 0; i < 8; ++i)
        window = window << 8 | (at + i < bytes_.size() ? bytes_[at + i] : 0u);
    return static_cast<uint32_t>(window << (position_ & 7) >> 32);
}

} // namespace kestrova::video
