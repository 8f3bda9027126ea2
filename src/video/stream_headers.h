// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/bit_reader.h"
#include "video/ratio.h"

#include <array>
#include <cstdint>
#include <optional>

// The headers of an MPEG-2 video stream that an intra picture depends on. Each parser reads
// the bytes after a start code and fails, leaving what it fills unchanged, when they make no
// sense.
namespace kestrova::video {

// Raster order, by vertical then horizontal frequency.
using QuantiserMatrix = std::array<uint8_t, 64>;

// The zig-zag and the alternate scan: the raster index of each coefficient in the order of
// transmission.
extern const std::array<std::array<uint8_t, 64>, 2> kScans;
extern const QuantiserMatrix kDefaultIntraMatrix;

// The largest frame the decoder takes: MPEG-2's high level, far above any DVD's.
inline constexpr int32_t kLargestWidth = 1920;
inline constexpr int32_t kLargestHeight = 1152;

struct Sequence {
    int32_t width = 0;
    int32_t height = 0;
    int aspectCode = 0;
    int frameRateCode = 0;
    int frameRateExtensionN = 0;
    int frameRateExtensionD = 0;
    bool progressive = false;
    int32_t displayWidth = 0; // 0 without a sequence display extension
    int32_t displayHeight = 0;
    QuantiserMatrix intraMatrix = kDefaultIntraMatrix;
    // A sequence extension followed the header: the stream is MPEG-2 and 4:2:0.
    bool extended = false;

    [[nodiscard]] Ratio FrameRate() const;
    [[nodiscard]] Ratio DisplayAspect() const;
    [[nodiscard]] int32_t MacroblockColumns() const { return (width + 15) / 16; }
    // Rows of macroblocks of a frame: an interlaced sequence's make whole macroblocks of
    // each field.
    [[nodiscard]] int32_t MacroblockRows() const {
        return progressive ? (height + 15) / 16 : 2 * ((height + 31) / 32);
    }
};

enum class PictureStructure { TopField = 1, BottomField = 2, Frame = 3 };

struct PictureCoding {
    int codingType = 0; // 1 intra, 2 predicted, 3 bidirectional
    int temporalReference = 0;
    // From the picture coding extension, which an MPEG-2 picture must have.
    bool extended = false;
    std::array<int, 2> forwardFCodes{15, 15};
    int intraDcPrecision = 0;
    PictureStructure structure = PictureStructure::Frame;
    bool framePredictionFrameDct = true;
    bool concealmentVectors = false;
    bool nonLinearQuantiser = false;
    bool intraVlcFormat = false;
    bool alternateScan = false;
    QuantiserMatrix intraMatrix = kDefaultIntraMatrix;
};

struct TimeCode {
    bool dropFrame = false;
    int hours = 0, minutes = 0, seconds = 0, pictures = 0;
    // The frames since 0:00:00:00 at the nominal rate of rate, with the frames that NTSC's
    // drop-frame counting leaves out left out.
    [[nodiscard]] int64_t Frames(Ratio rate) const;
};

// After the start code 00 00 01 B3: the size, aspect, rate and intra matrix. The extension
// fields of an earlier header are cleared; a sequence extension must follow.
[[nodiscard]] bool ParseSequenceHeader(BitReader bits, Sequence& sequence);
// After 00 00 01 B5, an extension of the sequence (its extension, display extension and
// quantiser matrices) or, when picture is given, of that picture (its coding extension and
// quantiser matrices). Other extensions are passed over.
[[nodiscard]] bool ParseExtension(BitReader bits, Sequence& sequence, PictureCoding* picture);
// After 00 00 01 B8.
[[nodiscard]] bool ParseGroupOfPictures(BitReader bits, TimeCode& timeCode);
// After 00 00 01 00; the picture takes the sequence's intra matrix.
[[nodiscard]] bool ParsePictureHeader(BitReader bits, const Sequence& sequence,
                                      PictureCoding& picture);

} // namespace kestrova::video
