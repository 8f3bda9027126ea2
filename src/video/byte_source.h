// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrova::video {

// Bytes read by position, as the decoder takes a title.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    [[nodiscard]] virtual uint64_t Size() const = 0;
    // Fills into with the bytes from at on; fewer only where the bytes end or cannot be read.
    virtual size_t Read(uint64_t at, std::span<uint8_t> into) = 0;
};

// The bytes of a DVD title: its VOB files one after the other, as the demultiplexer joins
// them. Each read opens and closes the files it reads, so that nothing is held open while a
// window shows the title. A file that cannot be read counts as empty; one that changes size
// afterwards reads short.
class TitleFiles : public ByteSource {
public:
    explicit TitleFiles(std::vector<std::string> paths);

    [[nodiscard]] uint64_t Size() const override { return size_; }
    size_t Read(uint64_t at, std::span<uint8_t> into) override;

private:
    struct File {
        std::string path;
        uint64_t start = 0;
        uint64_t length = 0;
    };
    std::vector<File> files_;
    uint64_t size_ = 0;
};

} // namespace kestrova::video
