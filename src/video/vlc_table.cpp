// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/vlc_table.h"

#include <cstdlib>

namespace kestrova::video {

// Expands a prefix code into a flat table indexed by the next longest_ bits, so that Decode finds
// any code with a single peek. The constructor parses all codes first, because the table's size
// and each code's place depend on the longest one.
VlcTable::VlcTable(const std::vector<VlcCode>& codes) {
    struct Code {
        uint32_t bits = 0;
        int length = 0;
    };
    std::vector<Code> parsed;
    for (const VlcCode& code : codes) {
        Code bits;
        for (const char* c = code.bits; *c != '\0'; ++c)
            if (*c == '0' || *c == '1') {
                bits.bits = bits.bits << 1 | static_cast<uint32_t>(*c - '0');
                ++bits.length;
            }
        if (bits.length == 0 || bits.length > 16)
            std::abort();
        parsed.push_back(bits);
        if (bits.length > longest_)
            longest_ = bits.length;
    }
    entries_.resize(size_t{1} << longest_);
    size_t index = 0;
    for (const VlcCode& code : codes) {
        const Code bits = parsed[index++];
        const int free = longest_ - bits.length;
        // A short code owns every index that begins with its bits: with longest_ 4, "01" fills
        // entries 4 to 7.
        const size_t first = size_t{bits.bits} << free;
        for (size_t at = first; at < first + (size_t{1} << free); ++at) {
            if (entries_[at].length != 0)
                std::abort(); // not a prefix code
            entries_[at] = {code.value, static_cast<uint8_t>(bits.length)};
        }
    }
}

int VlcTable::Decode(BitReader& bits) const {
    const Entry& entry = entries_[bits.Peek(longest_)];
    if (entry.length == 0)
        return kNoCode;
    // Only the code's own length is consumed; the further bits peeked at belong to what follows.
    bits.Skip(entry.length);
    return entry.value;
}

} // namespace kestrova::video
