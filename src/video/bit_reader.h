// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kestrova::video {

// Reads a byte string bit by bit, most significant bit first, as MPEG video writes it. Past
// the last byte it reads zeros and counts the bits so read, so that a cut or damaged stream
// ends a parse with an error instead of a read outside the data.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next 32 bits without taking them: eight bytes loaded at once, as the machine's
    // order has them, where the data holds them.
    [[nodiscard]] uint32_t Peek32() const {
        const size_t at = static_cast<size_t>(position_ >> 3);
        if (at + 8 > bytes_.size())
            return Peek32NearEnd();
        uint64_t window = 0;
        std::memcpy(&window, bytes_.data() + at, sizeof window);
        if constexpr (std::endian::native == std::endian::little)
            window = __builtin_bswap64(window);
        return static_cast<uint32_t>(window << (position_ & 7) >> 32);
    }
    // The next count bits (1 to 32) without taking them.
    [[nodiscard]] uint32_t Peek(int count) const {
        return static_cast<uint32_t>(uint64_t{Peek32()} >> (32 - count));
    }
    void Skip(int count) { position_ += static_cast<uint64_t>(count); }
    // Takes the next count bits (0 to 32).
    uint32_t Read(int count) {
        if (count == 0)
            return 0;
        const uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    bool ReadFlag() { return Read(1) != 0; }

    // True once more bits were taken than the bytes hold.
    [[nodiscard]] bool Overrun() const { return position_ > uint64_t{bytes_.size()} * 8; }
    [[nodiscard]] uint64_t BitsLeft() const {
        return Overrun() ? 0 : uint64_t{bytes_.size()} * 8 - position_;
    }

private:
    // Peek32 where fewer than eight bytes are left: zeros past the end.
    [[nodiscard]] uint32_t Peek32NearEnd() const;

    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

} // namespace kestrova::video
