// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/video_format.h"

#include "platform/file_system.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace kestrova {
namespace {

constexpr std::array<unsigned char, 4> kSequenceHeaderCode{0x00, 0x00, 0x01, 0xB3};
// The start code, 12 bits each of width and height, 4 of aspect ratio and 4 of frame rate,
// 18 of bit rate and the marker bit: the bytes up to and with the marker.
constexpr size_t kHeaderLength = 11;

// Frame-rate codes 1 to 8, the same for MPEG-1 and MPEG-2; 0 is forbidden, 9 to 15 reserved.
constexpr std::array<FrameRate, 8> kFrameRates{{
    {24000, 1001},
    {24, 1},
    {25, 1},
    {30000, 1001},
    {30, 1},
    {50, 1},
    {60000, 1001},
    {60, 1},
}};

// The format a sequence header states, or nothing when its fields make no sense; header holds
// kHeaderLength bytes from its start code on.
std::optional<VideoFormat> HeaderFormat(const unsigned char* header) {
    const int32_t width = header[4] << 4 | header[5] >> 4;
    const int32_t height = (header[5] & 0x0F) << 8 | header[6];
    const size_t rateCode = header[7] & 0x0Fu;
    const bool marker = (header[10] & 0x20) != 0;
    if (width == 0 || height == 0 || rateCode == 0 || rateCode > kFrameRates.size() || !marker)
        return std::nullopt;
    return VideoFormat{width, height, kFrameRates[rateCode - 1]};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<VideoFormat> ReadVideoFormat(const std::string& path) {
    if (!platform::IsNormalFile(path))
        return std::nullopt;
    const std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb").file);
    if (!file)
        return std::nullopt;

    // The window holds the last bytes of the previous read, too few for a whole header, ahead
    // of the new ones, so that a header split between two reads is found.
    std::vector<unsigned char> window(kHeaderLength - 1 + kVideoFormatReadLength);
    size_t held = 0;
    for (uint64_t left = kVideoFormatSearchLength; left > 0;) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left, kVideoFormatReadLength));
        const size_t got = std::fread(window.data() + held, 1, wanted, file.get());
        if (got == 0)
            return std::nullopt;
        left -= got;
        held += got;
        const auto end = window.begin() + static_cast<std::ptrdiff_t>(held);
        const auto last = end - static_cast<std::ptrdiff_t>(std::min(held, kHeaderLength - 1));
        for (auto at = window.begin();; ++at) {
            at = std::search(at, end, kSequenceHeaderCode.begin(), kSequenceHeaderCode.end());
            if (at >= last)
                break;
            if (const auto format = HeaderFormat(&*at))
                return format;
        }
        // The bytes kept move to the front; when no more are held than are kept they are
        // there already, and a copy onto itself is no copy std::copy allows.
        held = static_cast<size_t>(end - last);
        if (last != window.begin())
            std::copy(last, end, window.begin());
    }
    return std::nullopt;
}

} // namespace kestrova
