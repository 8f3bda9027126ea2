// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/avi_frames.h"

#include "platform/growing_file.h"

#include <string_view>

namespace kestrova {
namespace {

constexpr uint64_t kChunkHeader = 8;
constexpr uint64_t kListHeader = 12;
// A header list larger than this is no AVI's; the walk stops there.
constexpr uint32_t kLargestHeaderList = 16u << 20;
// Offsets of dwScale and dwRate in a stream header.
constexpr size_t kStreamScale = 20;
constexpr size_t kStreamRate = 24;

uint32_t Little32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Chunk names are four printable characters; anything else is no chunk (yet: a writer may
// have made room that it fills later).
bool IsName(std::string_view name) {
    for (char c : name)
        if (c < ' ' || c > '~')
            return false;
    return true;
}

bool IsVideoFrame(std::string_view name) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return digit(name[0]) && digit(name[1]) && name[2] == 'd' && (name[3] == 'c' || name[3] == 'b');
}

uint64_t Padded(uint32_t size) {
    return uint64_t{size} + (size & 1u);
}

} // namespace

void AviFrames::Update(uint64_t size, const Reader& read) {
    while (Step(size, read)) {
    }
}

void AviFrames::UpdateFromFile(const std::string& path) {
    const platform::GrowingFile file(path);
    const std::optional<uint64_t> size = file.Size();
    if (size)
        Update(*size,
               [&file](uint64_t offset, size_t length) { return file.ReadAt(offset, length); });
}

// One chunk or list header further; false where the walk has to wait or cannot go on.
bool AviFrames::Step(uint64_t size, const Reader& read) {
    if (at_ + kChunkHeader > size)
        return false;
    // A list's type follows its header; a chunk at the very end may be an empty frame.
    std::string header = read(at_, at_ + kListHeader <= size ? kListHeader : kChunkHeader);
    const size_t got = header.size();
    header.resize(kListHeader, ' ');
    const std::string_view name = std::string_view(header).substr(0, 4);
    const std::string_view type = std::string_view(header).substr(8, 4);
    const uint32_t length = Little32(header, 4);
    const bool list = name == "RIFF" || name == "LIST";
    if (got < kChunkHeader || !IsName(name) || (list && got < kListHeader))
        return false;
    if (!started_) {
        if (name != "RIFF" || type != "AVI ")
            return false;
        started_ = true;
        at_ += kListHeader;
        return true;
    }
    if ((name == "RIFF" && type == "AVIX") ||
        (name == "LIST" && (type == "movi" || type == "rec "))) {
        at_ += kListHeader;
        return true;
    }
    // Any other list is stepped over by its size, which is then already written.
    if ((list && length < 4) || at_ + kChunkHeader + Padded(length) > size)
        return false;
    if (name == "LIST" && type == "hdrl") {
        if (length > kLargestHeaderList)
            return false;
        ReadHeaderList(read(at_ + kListHeader, length - 4));
    } else if (IsVideoFrame(name)) {
        ++frames_;
    }
    at_ += kChunkHeader + Padded(length);
    return true;
}

// The first video stream's rate, from "strl" lists of "strh" and "strf" chunks.
void AviFrames::ReadHeaderList(const std::string& list) {
    size_t at = 0;
    while (!rate_ && at + kChunkHeader <= list.size()) {
        const std::string_view name = std::string_view(list).substr(at, 4);
        const uint32_t length = Little32(list, at + 4);
        if (name == "LIST") {
            at += kListHeader;
            continue;
        }
        if (name == "strh" && length >= kStreamRate + 4 &&
            at + kChunkHeader + length <= list.size()) {
            const std::string_view stream = std::string_view(list).substr(at + kChunkHeader);
            const uint32_t scale = Little32(stream, kStreamScale);
            const uint32_t rate = Little32(stream, kStreamRate);
            if (stream.substr(0, 4) == "vids" && scale > 0 && rate > 0 &&
                rate <= uint32_t{INT32_MAX} && scale <= uint32_t{INT32_MAX})
                rate_ = FrameRate{static_cast<int32_t>(rate), static_cast<int32_t>(scale)};
        }
        at += kChunkHeader + Padded(length);
    }
}

} // namespace kestrova
