// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/byte_source.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kestrova::video::testing {

// A title held in memory, in a buffer of exactly its size, so that the sanitizers see any
// read past its end.
class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}
    [[nodiscard]] uint64_t Size() const override { return bytes_.size(); }
    size_t Read(uint64_t at, std::span<uint8_t> into) override {
        if (at >= bytes_.size())
            return 0;
        const size_t count = std::min(into.size(), bytes_.size() - static_cast<size_t>(at));
        std::memcpy(into.data(), bytes_.data() + at, count);
        return count;
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace kestrova::video::testing
