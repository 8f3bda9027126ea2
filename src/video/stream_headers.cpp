// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/stream_headers.h"

#include <cmath>

namespace kestrova::video {

// Turns the bit fields of MPEG-2 headers into Sequence, PictureCoding and TimeCode values and
// derives frame rate, display aspect and frame counts from them. Each parser works on its own copy
// of the reader and checks what it read before it assigns to the caller's object.
// ParseSequenceHeader comes first, since it replaces the whole Sequence; ParseExtension then adds
// to it. ParsePictureHeader likewise starts a new PictureCoding, which ParseExtension completes.
// FrameRate and DisplayAspect index their tables with codes that ParseSequenceHeader has
// range-checked.
const std::array<std::array<uint8_t, 64>, 2> kScans{{
    {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
     41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
     30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63},
    {0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49, 41, 33, 26, 18, 3,  11,
     4,  12, 19, 27, 34, 42, 50, 58, 35, 43, 51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44,
     52, 60, 37, 45, 53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63},
}};

const QuantiserMatrix kDefaultIntraMatrix{
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83,
};

namespace {

// The four-bit identifier that opens an extension; ParseExtension chooses its branch by it.
enum ExtensionId {
    kSequenceExtension = 1,
    kSequenceDisplayExtension = 2,
    kQuantMatrixExtension = 3,
    kPictureCodingExtension = 8,
};

// The frame-rate codes 1 to 8.
constexpr std::array<Ratio, 8> kFrameRates{{
    {24000, 1001},
    {24, 1},
    {25, 1},
    {30000, 1001},
    {30, 1},
    {50, 1},
    {60000, 1001},
    {60, 1},
}};

// A matrix as the stream sends it, in zig-zag order whatever the picture's scan; a weight of
// 0 is forbidden.
bool ReadMatrix(BitReader& bits, QuantiserMatrix& matrix) {
    // Filled apart from the result, so a forbidden weight halfway through leaves the caller's
    // matrix whole.
    QuantiserMatrix read{};
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t weight = bits.Read(8);
        if (weight == 0)
            return false;
        // The scan maps the place in the stream to the raster index: the third weight, i = 2, goes
        // to index 8, the start of the second row.
        read[kScans[0][i]] = static_cast<uint8_t>(weight);
    }
    matrix = read;
    return true;
}

// Consumes one bit that has to be 1; the parsers give up when it is 0.
bool Marker(BitReader& bits) {
    return bits.ReadFlag();
}

} // namespace

// Needs a frameRateCode of 1 to 8, so not a default-constructed Sequence, whose 0 would index
// before the table. The extension fields are stored less one: code 3 with N = 1 and D = 0 gives 25
// · 2 / 1 = 50/1.
Ratio Sequence::FrameRate() const {
    const Ratio base = kFrameRates[static_cast<size_t>(frameRateCode - 1)];
    return Reduced(base.numerator * (frameRateExtensionN + 1),
                   base.denominator * (frameRateExtensionD + 1));
}

Ratio Sequence::DisplayAspect() const {
    // Code 1 means square samples, so the shape of the frame is that of its sample counts.
    if (aspectCode == 1)
        return Reduced(width, height);
    static constexpr std::array<Ratio, 3> kDisplayRatios{{{4, 3}, {16, 9}, {221, 100}}};
    const Ratio shown = kDisplayRatios[static_cast<size_t>(aspectCode - 2)];
    const bool displaySize = displayWidth > 0 && displayHeight > 0;
    const int64_t shownWidth = displaySize ? displayWidth : width;
    const int64_t shownHeight = displaySize ? displayHeight : height;
    // The coded ratio belongs to the display area, so it is scaled to the whole frame. For 4:3
    // with a display of 704 × 576 in a frame of 720 × 576 this gives 4 · 720 / (3 · 704) = 15/11.
    // Without a display size the heights and widths cancel and the coded ratio remains.
    return Reduced(shown.numerator * shownHeight * width, shown.denominator * shownWidth * height);
}

int64_t TimeCode::Frames(Ratio rate) const {
    // Time codes count whole frames per second, so 30000/1001 counts as 30.
    const int64_t nominal = std::llround(rate.Value());
    const int64_t minutesSince = int64_t{hours} * 60 + minutes;
    int64_t frames = (minutesSince * 60 + seconds) * nominal + pictures;
    // The drop flag has an effect only at nominal rates of 30 and 60; at 24, 25 or 50 it is
    // ignored.
    if (dropFrame && nominal % 30 == 0) {
        // Two frame numbers (four at 60) are skipped each minute but every tenth.
        const int64_t dropped = 2 * nominal / 30;
        // At 30, 0:00:59:29 is frame 1799 and the next label, 0:01:00:02, is 1802 - 2 = 1800. At
        // ten minutes nine have dropped numbers, so 18 are taken off.
        frames -= dropped * (minutesSince - minutesSince / 10);
    }
    return frames;
}

bool ParseSequenceHeader(BitReader bits, Sequence& sequence) {
    Sequence read;
    read.width = static_cast<int32_t>(bits.Read(12));
    read.height = static_cast<int32_t>(bits.Read(12));
    read.aspectCode = static_cast<int>(bits.Read(4));
    read.frameRateCode = static_cast<int>(bits.Read(4));
    bits.Skip(18); // bit rate
    if (!Marker(bits))
        return false;
    bits.Skip(10 + 1); // the buffer's size and the constrained-parameters flag
    // Without a matrix in the stream, the default one from Sequence's initialiser stays.
    if (bits.ReadFlag() && !ReadMatrix(bits, read.intraMatrix))
        return false;
    if (bits.ReadFlag())
        bits.Skip(64 * 8); // the matrix of predicted blocks
    // Overrun is asked once, after the last read. The limits on the two codes keep the table
    // lookups of FrameRate and DisplayAspect in range; the largest frame size is checked in
    // ParseExtension.
    if (bits.Overrun() || read.width == 0 || read.height == 0 || read.aspectCode < 1 ||
        read.aspectCode > 4 || read.frameRateCode < 1 || read.frameRateCode > 8)
        return false;
    sequence = read;
    return true;
}

bool ParseExtension(BitReader bits, Sequence& sequence, PictureCoding* picture) {
    const auto id = static_cast<int>(bits.Read(4));
    if (id == kSequenceExtension) {
        bits.Skip(8); // profile and level
        const bool progressive = bits.ReadFlag();
        const auto chromaFormat = static_cast<int>(bits.Read(2));
        const auto widthExtension = static_cast<int32_t>(bits.Read(2));
        const auto heightExtension = static_cast<int32_t>(bits.Read(2));
        bits.Skip(12); // bit rate extension
        if (!Marker(bits))
            return false;
        bits.Skip(8 + 1); // buffer size extension, low delay
        const auto rateN = static_cast<int>(bits.Read(2));
        const auto rateD = static_cast<int>(bits.Read(5));
        // The header gave the lower 12 bits and the extension gives the two above them. An
        // extension other than 0 makes at least 4096, which the size limits below refuse.
        const int32_t width = sequence.width | widthExtension << 12;
        const int32_t height = sequence.height | heightExtension << 12;
        // Chroma format 1 is 4:2:0, the only one accepted. Nothing is stored in the sequence
        // before this check.
        if (bits.Overrun() || chromaFormat != 1 || width > kLargestWidth || height > kLargestHeight)
            return false;
        sequence.progressive = progressive;
        sequence.width = width;
        sequence.height = height;
        sequence.frameRateExtensionN = rateN;
        sequence.frameRateExtensionD = rateD;
        sequence.extended = true;
        return true;
    }
    if (id == kSequenceDisplayExtension) {
        bits.Skip(3); // video format
        if (bits.ReadFlag())
            bits.Skip(24); // colour description
        const auto displayWidth = static_cast<int32_t>(bits.Read(14));
        if (!Marker(bits))
            return false;
        const auto displayHeight = static_cast<int32_t>(bits.Read(14));
        if (bits.Overrun())
            return false;
        sequence.displayWidth = displayWidth;
        sequence.displayHeight = displayHeight;
        return true;
    }
    if (id == kQuantMatrixExtension) {
        // Starting from the matrix in force means that a clear flag leaves the picture's weights
        // as they are.
        QuantiserMatrix intra = picture ? picture->intraMatrix : sequence.intraMatrix;
        if (bits.ReadFlag() && !ReadMatrix(bits, intra))
            return false;
        if (bits.Overrun())
            return false;
        // The new matrix holds from this picture on, until the next sequence header.
        sequence.intraMatrix = intra;
        if (picture)
            picture->intraMatrix = intra;
        return true;
    }
    if (id == kPictureCodingExtension && picture) {
        // A copy keeps the coding type, temporal reference and matrix already read, so the picture
        // header has to be parsed before this extension.
        PictureCoding read = *picture;
        // Braces guarantee evaluation from left to right, which keeps the two reads in stream
        // order; function arguments would not.
        read.forwardFCodes = {static_cast<int>(bits.Read(4)), static_cast<int>(bits.Read(4))};
        bits.Skip(8); // backward f codes
        read.intraDcPrecision = static_cast<int>(bits.Read(2));
        const auto structure = static_cast<int>(bits.Read(2));
        bits.Skip(1); // top field first
        read.framePredictionFrameDct = bits.ReadFlag();
        read.concealmentVectors = bits.ReadFlag();
        read.nonLinearQuantiser = bits.ReadFlag();
        read.intraVlcFormat = bits.ReadFlag();
        read.alternateScan = bits.ReadFlag();
        // Structure 0 has no PictureStructure; the other two-bit values, 1 to 3, match its
        // enumerators, so the cast below is valid.
        if (bits.Overrun() || structure == 0)
            return false;
        read.structure = static_cast<PictureStructure>(structure);
        read.extended = true;
        *picture = read;
        return true;
    }
    // Unknown extensions, and a picture coding extension without a picture, succeed and change
    // nothing.
    return true;
}

bool ParseGroupOfPictures(BitReader bits, TimeCode& timeCode) {
    TimeCode read;
    read.dropFrame = bits.ReadFlag();
    read.hours = static_cast<int>(bits.Read(5));
    read.minutes = static_cast<int>(bits.Read(6));
    if (!Marker(bits))
        return false;
    read.seconds = static_cast<int>(bits.Read(6));
    read.pictures = static_cast<int>(bits.Read(6));
    // The fields can hold more than a clock shows, hours up to 31 and the others up to 63. The
    // picture number is not compared with the frame rate, which is unknown here.
    if (bits.Overrun() || read.hours > 23 || read.minutes > 59 || read.seconds > 59 ||
        read.pictures > 59)
        return false;
    timeCode = read;
    return true;
}

bool ParsePictureHeader(BitReader bits, const Sequence& sequence, PictureCoding& picture) {
    PictureCoding read;
    read.temporalReference = static_cast<int>(bits.Read(10));
    read.codingType = static_cast<int>(bits.Read(3));
    if (bits.Overrun() || read.codingType < 1 || read.codingType > 3)
        return false;
    // Copied into the picture, so a later sequence header does not alter the weights of a picture
    // already begun.
    read.intraMatrix = sequence.intraMatrix;
    picture = read;
    return true;
}

} // namespace kestrova::video
