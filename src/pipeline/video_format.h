// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The size and frame rate of a DVD's video, as its MPEG video stream states them in its first
// sequence header. A run takes the full frame for the crop and the length of a frame for the
// cut from them.
namespace kestrova {

// Frames per second as an exact fraction (30000/1001 for NTSC video).
struct FrameRate {
    int32_t numerator = 0;
    int32_t denominator = 1;
    friend bool operator==(const FrameRate&, const FrameRate&) = default;
};

struct VideoFormat {
    int32_t width = 0;
    int32_t height = 0;
    FrameRate rate;
    friend bool operator==(const VideoFormat&, const VideoFormat&) = default;
};

// A full PAL frame at 25 frames per second: what a run assumes when the VOB files do not tell.
inline constexpr VideoFormat kPalFormat{720, 576, {25, 1}};

// How far into a file the reader looks for a sequence header, and how much it reads at a time.
// A VOB file opens its video with one within its first few packs of 2048 bytes.
inline constexpr uint64_t kVideoFormatSearchLength = uint64_t{4} * 1024 * 1024;
inline constexpr size_t kVideoFormatReadLength = size_t{64} * 1024;

// The format given by the first sequence header (00 00 01 B3) that lies wholly within the
// first kVideoFormatSearchLength bytes of the file at path and makes sense as one: a size that
// is not 0, a frame-rate code of MPEG-1 or MPEG-2, its marker bit set. Start codes whose bytes
// make no sense are passed over, since the same four bytes can occur by chance in the audio
// and navigation data of a VOB. Nothing when no such header is there, or the path names no
// normal file or one that cannot be read. Never raises a Failure.
[[nodiscard]] std::optional<VideoFormat> ReadVideoFormat(const std::string& path);

} // namespace kestrova
