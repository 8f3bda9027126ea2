// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/intra_slice.h"

#include "video/intra_codes.h"
#include "video/inverse_dct.h"

#include <algorithm>

namespace kestrova::video {
namespace {

// The non-linear quantiser scale, by quantiser_scale_code.
constexpr std::array<int, 32> kNonLinearScale{0,  1,  2,  3,  4,  5,  6,  7,  8,   10, 12,
                                              14, 16, 18, 20, 22, 24, 28, 32, 36,  40, 44,
                                              48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

// Code 10, for example, gives 20 on the linear scale and 12 on the non-linear one. Codes come from
// five-bit reads, so they stay within the table, and DecodeIntraSlice rejects 0 before calling.
int QuantiserScale(const PictureCoding& picture, uint32_t code) {
    return picture.nonLinearQuantiser ? kNonLinearScale[code] : 2 * static_cast<int>(code);
}

// Reads one intra block and gives its coefficients, inverse quantised, with the mismatch
// control applied; false on a damaged block.
bool ReadBlock(BitReader& bits, bool luminance, int& dcPredictor, const PictureCoding& picture,
               int quantiserScale, Block& coefficients) {
    const int size = luminance ? DcSizeLuminance(bits) : DcSizeChrominance(bits);
    if (size == kInvalid)
        return false;
    if (size > 0) {
        // The upper half of the values stand for themselves, the lower half for negatives: with
        // size 3, 6 means +6, while 2 means 2 - 7 = -5.
        const auto value = static_cast<int>(bits.Read(size));
        dcPredictor += value >= 1 << (size - 1) ? value : value - ((1 << size) - 1);
    }
    // The predictor carries over between blocks, so a bad differential shows up here as a DC
    // outside its 8 + intraDcPrecision bits.
    if (dcPredictor < 0 || dcPredictor >= 1 << (8 + picture.intraDcPrecision))
        return false;
    coefficients.fill(0);
    coefficients[0] = dcPredictor << (3 - picture.intraDcPrecision);
    int32_t sum = coefficients[0];

    const auto& scan = kScans[picture.alternateScan ? 1 : 0];
    for (int n = 1;; ++n) {
        const Coefficient coefficient = ReadCoefficient(bits, picture.intraVlcFormat);
        if (coefficient.kind == Coefficient::EndOfBlock)
            break;
        // The run moves n past the zeros to the level's own scan position: at n = 1 a run of 2
        // stores at 3, and the next code starts from 4. The bound must be tested before n indexes
        // the scan.
        n += coefficient.run;
        if (coefficient.kind == Coefficient::Invalid || n > 63)
            return false;
        const size_t at = scan[static_cast<size_t>(n)];
        // Division truncates towards zero: level -1, matrix entry 19 and scale 2 give -76 / 32 =
        // -2. The sum takes the value after clamping.
        const int32_t value = std::clamp(
            2 * coefficient.level * picture.intraMatrix[at] * quantiserScale / 32, -2048, 2047);
        coefficients[at] = value;
        sum += value;
    }
    // An even sum is made odd by flipping the lowest bit of the last coefficient, so a block
    // holding only an even DC ends with coefficients[63] = 1.
    if ((sum & 1) == 0)
        coefficients[63] ^= 1;
    return true;
}

// Writes a block's samples from origin on, one line every step samples.
void Put(const Block& samples, uint8_t* origin, size_t step) {
    // InverseDct gives -256 to 255, hence the clamp to sample range. A step of twice the plane's
    // width writes every second line and leaves the other field's lines alone.
    for (size_t line = 0; line < 8; ++line)
        for (size_t x = 0; x < 8; ++x)
            origin[line * step + x] =
                static_cast<uint8_t>(std::clamp(samples[line * 8 + x], 0, 255));
}

// Passes over the motion vector that an intra macroblock carries for concealment.
bool SkipConcealmentVector(BitReader& bits, const PictureCoding& picture) {
    if (picture.structure != PictureStructure::Frame)
        bits.Skip(1); // the field it would refer to
    for (const int fCode : picture.forwardFCodes) {
        if (fCode < 1 || fCode > 9)
            return false;
        const int code = MotionCode(bits);
        if (code == kInvalid)
            return false;
        // Residual bits follow only a non-zero motion code with an fCode above 1; an fCode of 3,
        // for instance, brings 2 of them.
        if (fCode != 1 && code != 0)
            bits.Skip(fCode - 1);
    }
    return bits.ReadFlag(); // marker
}

} // namespace

// cb and cr take their size from y, and y from columns and rows, so the members' declaration order
// matters. With 45 × 36 macroblocks, y holds 414720 samples and each chroma plane 103680.
FramePlanes::FramePlanes(const Sequence& sequence)
    : columns(sequence.MacroblockColumns()), rows(sequence.MacroblockRows()),
      y(static_cast<size_t>(columns) * 16 * static_cast<size_t>(rows) * 16), cb(y.size() / 4),
      cr(y.size() / 4) {}

// Only the marks are cleared; the samples stay, so a second field is woven into the planes that
// hold the first.
void FramePlanes::BeginPicture(PictureStructure structure) {
    decoded.assign(static_cast<size_t>(columns) * static_cast<size_t>(PictureRows(structure)), 0);
}

bool FramePlanes::Whole() const {
    // Before BeginPicture there are no marks, and all_of would be true of an empty range.
    return !decoded.empty() &&
           std::all_of(decoded.begin(), decoded.end(), [](uint8_t done) { return done != 0; });
}

bool DecodeIntraSlice(std::span<const uint8_t> bytes, int verticalCode, const Sequence& sequence,
                      const PictureCoding& picture, FramePlanes& planes) {
    BitReader bits(bytes);
    int32_t row = verticalCode - 1;
    if (sequence.height > 2800)
        row += static_cast<int32_t>(bits.Read(3)) << 7;
    const int32_t rows = planes.PictureRows(picture.structure);
    uint32_t scaleCode = bits.Read(5);
    if (row >= rows || scaleCode == 0)
        return false;
    if (bits.Peek(1) != 0)
        bits.Skip(1 + 1 + 7); // the intra-slice flags and reserved bits
    // Each 1 bit announces eight more bits; the 0 bit that ends the list is consumed by the loop's
    // own test.
    while (bits.ReadFlag())
        bits.Skip(8); // extra information

    const bool frame = picture.structure == PictureStructure::Frame;
    const size_t parity = picture.structure == PictureStructure::BottomField ? 1 : 0;
    const size_t lumaWidth = static_cast<size_t>(planes.LumaWidth());
    const size_t chromaWidth = static_cast<size_t>(planes.ChromaWidth());
    // Prediction starts at mid-range: 128 at precision 0, which ReadBlock scales to 1024. One
    // predictor each for luma, cb and cr then runs through the whole slice.
    const int reset = 1 << (7 + picture.intraDcPrecision);
    int dcPredictors[3] = {reset, reset, reset};
    int32_t column = -1;
    Block coefficients{};
    do {
        const int increment = MacroblockAddressIncrement(bits);
        // Starting from column -1, a first increment of 1 lands on column 0. Only that first
        // increment may be larger, letting a slice start further along the row.
        if (increment == kInvalid || (column >= 0 && increment != 1))
            return false; // an intra picture skips no macroblock
        column += increment;
        if (column >= planes.columns)
            return false;
        IntraType type = IntraType::Intra;
        if (!ReadIntraType(bits, type))
            return false;
        // The flag is in the stream only when both earlier conditions hold, so their order decides
        // whether a bit is consumed.
        const bool fieldDct = frame && !picture.framePredictionFrameDct && bits.ReadFlag();
        if (type == IntraType::IntraQuant) {
            // The new scale stays in force for the following macroblocks until another replaces
            // it.
            scaleCode = bits.Read(5);
            if (scaleCode == 0)
                return false;
        }
        if (picture.concealmentVectors && !SkipConcealmentVector(bits, picture))
            return false;
        const int scale = QuantiserScale(picture, scaleCode);

        const size_t x = static_cast<size_t>(column) * 16;
        const size_t top = static_cast<size_t>(row) * 16;
        for (size_t block = 0; block < 6; ++block) {
            const bool luminance = block < 4;
            int& predictor = dcPredictors[luminance ? 0 : block - 3];
            if (!ReadBlock(bits, luminance, predictor, picture, scale, coefficients))
                return false;
            const Block samples = InverseDct(coefficients);
            if (luminance) {
                const size_t left = x + (block & 1) * 8;
                size_t line = 0;
                size_t step = lumaWidth;
                if (!frame) {
                    line = 2 * (top + (block >> 1) * 8) + parity;
                    step = 2 * lumaWidth;
                } else if (fieldDct) {
                    line = top + (block >> 1);
                    step = 2 * lumaWidth;
                } else {
                    line = top + (block >> 1) * 8;
                }
                Put(samples, &planes.y[line * lumaWidth + left], step);
            } else {
                // Chroma ignores fieldDct: in a frame picture its lines are always consecutive.
                const size_t line = frame ? top / 2 : 2 * (top / 2) + parity;
                const size_t step = frame ? chromaWidth : 2 * chromaWidth;
                auto& plane = block == 4 ? planes.cb : planes.cr;
                Put(samples, &plane[line * chromaWidth + x / 2], step);
            }
        }
        // Tested before the macroblock is marked, so one that ran past the data leaves the picture
        // not whole, although its samples are already written.
        if (bits.Overrun())
            return false;
        planes.decoded[static_cast<size_t>(row) * static_cast<size_t>(planes.columns) +
                       static_cast<size_t>(column)] = 1;
    } while (bits.Peek(23) != 0);
    return true;
}

} // namespace kestrova::video
