#include "video/bit_reader.h"

namespace kestrova::video {

uint32_t BitReader::Peek32() const {
    const size_t at = static_cast<size_t>(position_ >> 3);
    uint64_t window = 0;
    if (at + 8 <= bytes_.size()) {
        for (size_t i = 0; i < 8; ++i)
            window = window << 8 | bytes_[at + i];
    } else {
        for (size_t i = 0; i < 8; ++i)
            window = window << 8 | (at + i < bytes_.size() ? bytes_[at + i] : 0u);
    }
    return static_cast<uint32_t>(window << (position_ & 7) >> 32);
}

uint32_t BitReader::Read(int count) {
    if (count == 0)
        return 0;
    const uint32_t value = Peek(count);
    Skip(count);
    return value;
}

} // namespace kestrova::video
