// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/bit_reader.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kestrova::video {

// One code of a variable-length code table: its bits as the standard prints them ("0000 01",
// spaces only for reading) and the value it stands for.
struct VlcCode {
    const char* bits;
    int16_t value;
};

// A prefix code looked up in one step from its longest code's length of bits.
class VlcTable {
public:
    // Codes that are a prefix of another or longer than 16 bits are a programming error and
    // stop the program at its first decode.
    VlcTable(std::initializer_list<VlcCode> codes) : VlcTable(std::vector<VlcCode>(codes)) {}
    explicit VlcTable(const std::vector<VlcCode>& codes);

    // The value of the code at the reader, which moves past it; kNoCode, with the reader
    // unmoved, when the bits there begin no code of the table.
    static constexpr int kNoCode = -32768;
    [[nodiscard]] int Decode(BitReader& bits) const;

private:
    struct Entry {
        int16_t value = kNoCode;
        uint8_t length = 0;
    };
    int longest_ = 0;
    std::vector<Entry> entries_;
};

} // namespace kestrova::video
