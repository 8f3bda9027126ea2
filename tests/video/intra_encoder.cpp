// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/intra_encoder.h"

#include "video/reference_dct.h"
#include "video/stream_headers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace kestrova::video::testing {
namespace {

// Turns planes of samples into an MPEG-2 video stream of intra pictures and wraps such a stream in
// program stream packs. One BitWriter gathers the whole stream: EncodeIntraStream writes the
// headers before each picture, Picture cuts it into slices and macroblocks, and Block transforms,
// quantises and codes 64 samples. The options decide which bits are written as well as their
// values, so a flag in a header and the code that depends on it must change together.
// ProgramStream works on finished bytes and knows nothing of pictures.
class BitWriter {
public:
    // Writes the lowest count bits of value, the highest of them first; bits above count are
    // dropped, so a value too large for its field loses its top.
    void Put(uint32_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            current_ = static_cast<uint8_t>(current_ << 1 | (value >> bit & 1));
            if (++filled_ == 8) {
                bytes_.push_back(static_cast<char>(current_));
                filled_ = 0;
                current_ = 0;
            }
        }
    }
    // Skips characters other than 0 and 1, so a code may hold spaces to set its fields apart: "1 1
    // 0000000" writes nine bits.
    void Code(const char* bits) {
        for (const char* c = bits; *c != '\0'; ++c)
            if (*c == '0' || *c == '1')
                Put(static_cast<uint32_t>(*c - '0'), 1);
    }
    // Zero bits up to the next byte, then the start code.
    void StartCode(uint8_t code) {
        while (filled_ != 0)
            Put(0, 1);
        // The length is given because the prefix begins with zero bytes, which would end a C
        // string at once.
        bytes_.append("\x00\x00\x01", 3);
        bytes_.push_back(static_cast<char>(code));
    }
    // Pads the last byte with zero bits before copying, since bits still in current_ are not yet
    // in bytes_.
    std::string Bytes() {
        while (filled_ != 0)
            Put(0, 1);
        return bytes_;
    }

private:
    std::string bytes_;
    uint8_t current_ = 0;
    int filled_ = 0;
};

// The index is the number of bits in the DC difference, 0 to 11; 11 is reached only at the finest
// DC precision, where differences go up to 2047.
constexpr std::array<const char*, 12> kDcSizesLuminance{
    "100",   "00",     "01",      "101",      "110",       "1110",
    "11110", "111110", "1111110", "11111110", "111111110", "111111111"};
constexpr std::array<const char*, 12> kDcSizesChrominance{
    "00",     "01",      "10",       "110",       "1110",       "11110",
    "111110", "1111110", "11111110", "111111110", "1111111110", "1111111111"};
// Codes for a step of 1 to 4 macroblocks from the one before the row's start: a slice at column 0
// takes "1", one at column 3 takes "0011".
constexpr std::array<const char*, 4> kIncrements{"1", "011", "010", "0011"};
constexpr std::array<int, 32> kNonLinearScale{0,  1,  2,  3,  4,  5,  6,  7,  8,   10, 12,
                                              14, 16, 18, 20, 22, 24, 28, 32, 36,  40, 44,
                                              48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

// Coordinates outside the plane take the nearest edge sample. Macroblocks need this when a size is
// no multiple of 16: a width of 100 gives 7 columns, and samples 100 to 111 repeat sample 99.
uint8_t SampleAt(const std::vector<uint8_t>& plane, int width, int height, int x, int y) {
    return plane[static_cast<size_t>(std::clamp(y, 0, height - 1)) * static_cast<size_t>(width) +
                 static_cast<size_t>(std::clamp(x, 0, width - 1))];
}

struct Encoder {
    const EncoderOptions& options;
    std::vector<uint8_t> matrix; // raster order
    BitWriter out;

    void Block(const std::array<double, 64>& samples, bool luminance, int& predictor, int scale) {
        // A flat block has its DC coefficient alone, 8 times its value.
        const bool flat = std::all_of(samples.begin(), samples.end(),
                                      [&samples](double sample) { return sample == samples[0]; });
        std::array<double, 64> coefficients{};
        if (flat)
            coefficients[0] = 8 * samples[0];
        else
            coefficients = ForwardDct(samples);
        // The precision, 0 to 3, divides the coefficient by 8, 4, 2 or 1, and the largest DC grows
        // to match: 255, 511, 1023 or 2047.
        const int dcMultiplier = 8 >> options.intraDcPrecision;
        const int dc = std::clamp(static_cast<int>(std::lround(coefficients[0] / dcMultiplier)), 0,
                                  (1 << (8 + options.intraDcPrecision)) - 1);
        const int difference = dc - predictor;
        predictor = dc;
        const int magnitude = std::abs(difference);
        int size = 0;
        while (magnitude >> size != 0)
            ++size;
        out.Code((luminance ? kDcSizesLuminance : kDcSizesChrominance)[static_cast<size_t>(size)]);
        // A negative difference is sent as its value plus 2^size - 1. Grey 110 after the predictor
        // 128 differs by -18, which has size 5 and is sent as 13, or 01101; +18 would be 10010.
        if (size > 0)
            out.Put(
                static_cast<uint32_t>(difference > 0 ? difference : difference + (1 << size) - 1),
                size);
        const auto& scan = kScans[options.alternateScan ? 1 : 0];
        int run = 0;
        for (size_t n = 1; n < 64; ++n) {
            const size_t at = scan[n];
            // The inverse of the decoder's scaling: a coefficient of 100 with weight 16 and scale
            // 8 gives 1600 / 128 = 12.5, rounded to 13. The limits keep the level within the
            // 12-bit field, where -2048 is not allowed.
            const int level = std::clamp(
                static_cast<int>(std::lround(coefficients[at] * 16 / (matrix[at] * scale))), -2047,
                2047);
            if (level == 0) {
                ++run;
                continue;
            }
            out.Code("000001");
            out.Put(static_cast<uint32_t>(run), 6);
            // Two's complement in 12 bits: -3 becomes 0xFFD.
            out.Put(static_cast<uint32_t>(level) & 0xFFF, 12);
            run = 0;
        }
        // The end of block differs between the two coefficient tables, unlike the escape. Zeros
        // after the last level are not sent; this code implies them.
        out.Code(options.intraVlcFormat ? "0110" : "10");
    }

    // A picture of the frame: all of it, or the field of that parity.
    void Picture(const Planes& source, int temporalReference, int structure) {
        out.StartCode(0x00);
        out.Put(static_cast<uint32_t>(temporalReference), 10);
        out.Put(1, 3);       // intra
        out.Put(0xFFFF, 16); // vbv delay
        out.Put(0, 1);
        out.StartCode(0xB5);
        out.Put(8, 4);
        // 15 marks a direction without vectors. Concealment vectors need a real code for the
        // forward pair, written first; the backward pair stays 15.
        const uint32_t fCode = options.concealmentVectors ? 2 : 15;
        out.Put(fCode, 4);
        out.Put(fCode, 4);
        out.Put(15, 4);
        out.Put(15, 4);
        out.Put(static_cast<uint32_t>(options.intraDcPrecision), 2);
        out.Put(static_cast<uint32_t>(structure), 2);
        out.Put(1, 1); // top field first
        const bool frame = structure == 3;
        // A 0 here announces a DCT type bit in each macroblock, so this condition must match the
        // one that writes that bit, or the reader loses its place.
        out.Put(frame && options.fieldDct ? 0 : 1, 1);
        out.Put(options.concealmentVectors ? 1 : 0, 1);
        out.Put(options.nonLinearQuantiser ? 1 : 0, 1);
        out.Put(options.intraVlcFormat ? 1 : 0, 1);
        out.Put(options.alternateScan ? 1 : 0, 1);
        out.Put(0, 1);                                   // repeat first field
        out.Put(options.progressiveSequence ? 1 : 0, 1); // chroma 4:2:0 type
        out.Put(options.progressiveSequence ? 1 : 0, 1); // progressive frame
        out.Put(0, 1);                                   // composite display

        const int columns = (source.width + 15) / 16;
        // Interlaced sequences round up to pairs of rows, so that each field gets half: a height
        // of 200 gives 14 rows, or 7 a field, where a progressive sequence has 13.
        const int frameRows = options.progressiveSequence ? (source.height + 15) / 16
                                                          : 2 * ((source.height + 31) / 32);
        const int rows = frame ? frameRows : frameRows / 2;
        const int parity = structure == 2 ? 1 : 0;
        const int chromaWidth = (source.width + 1) / 2;
        const int chromaHeight = (source.height + 1) / 2;
        // Counts through the whole picture, not from each slice, so the changes of quantiser and
        // DCT type fall on different columns from row to row.
        int macroblock = 0;
        for (int row = 0; row < rows; ++row) {
            // A row in two slices where it is wide enough, the second beginning at column 3.
            const int split = columns > 3 ? 3 : columns;
            // With three columns or fewer, split equals columns and the second slice is left out.
            for (int first : {0, split}) {
                if (first >= columns)
                    continue;
                const int last = first == 0 ? split : columns;
                // Both slices of a row carry the same code. Slice codes end at 0xAF, so a picture
                // may have at most 175 rows.
                out.StartCode(static_cast<uint8_t>(row + 1));
                uint32_t scaleCode = static_cast<uint32_t>(options.quantiserScaleCode);
                out.Put(scaleCode, 5);
                if (row % 2 == 1) { // the intra-slice flags and one byte of extra information
                    out.Code("1 1 0000000");
                    out.Code("1");
                    out.Put(0xA5, 8);
                }
                // Ends the extra information of an odd row; in an even row it says that there is
                // none.
                out.Put(0, 1);
                int predictors[3];
                // Prediction starts afresh in each slice from the middle of the DC range, 128 at
                // precision 0 and 1024 at 3, as the decoder does.
                std::fill(std::begin(predictors), std::end(predictors),
                          1 << (7 + options.intraDcPrecision));
                for (int column = first; column < last; ++column, ++macroblock) {
                    out.Code(column == first ? kIncrements[static_cast<size_t>(first)] : "1");
                    const bool quant = macroblock % 3 == 2;
                    out.Code(quant ? "01" : "1");
                    const bool fieldDct = frame && options.fieldDct && macroblock % 2 == 1;
                    if (frame && options.fieldDct)
                        out.Put(fieldDct ? 1 : 0, 1);
                    if (quant) {
                        // Steps through 1 to 31 and back to 1, never giving the forbidden 0. The
                        // new code holds until the slice ends; the next slice starts from the
                        // option again.
                        scaleCode = scaleCode % 31 + 1;
                        out.Put(scaleCode, 5);
                    }
                    if (options.concealmentVectors) {
                        if (!frame)
                            out.Put(0, 1); // field select
                        out.Code("1 1");   // two motion codes of 0
                        out.Put(1, 1);     // marker
                    }
                    const int scale = options.nonLinearQuantiser ? kNonLinearScale[scaleCode]
                                                                 : 2 * static_cast<int>(scaleCode);
                    for (int block = 0; block < 6; ++block) {
                        std::array<double, 64> samples{};
                        for (int line = 0; line < 8; ++line)
                            for (int x = 0; x < 8; ++x) {
                                double value = 0;
                                if (block < 4) {
                                    const int left = column * 16 + (block & 1) * 8 + x;
                                    int pictureLine = 0;
                                    if (!frame)
                                        pictureLine =
                                            2 * (row * 16 + (block >> 1) * 8 + line) + parity;
                                    else if (fieldDct)
                                        pictureLine = row * 16 + (block >> 1) + 2 * line;
                                    else
                                        pictureLine = row * 16 + (block >> 1) * 8 + line;
                                    value = SampleAt(source.y, source.width, source.height, left,
                                                     pictureLine);
                                } else {
                                    // Field DCT leaves chroma alone, since in 4:2:0 a macroblock
                                    // has just one block of each chroma plane.
                                    const int pictureLine =
                                        frame ? row * 8 + line : 2 * (row * 8 + line) + parity;
                                    value =
                                        SampleAt(block == 4 ? source.cb : source.cr, chromaWidth,
                                                 chromaHeight, column * 8 + x, pictureLine);
                                }
                                samples[static_cast<size_t>(line) * 8 + static_cast<size_t>(x)] =
                                    value;
                            }
                        // The four luminance blocks share predictor 0; Cb and Cr have 1 and 2.
                        Block(samples, block < 4, predictors[block < 4 ? 0 : block - 3], scale);
                    }
                }
            }
        }
    }
};

} // namespace

Planes GreyPlanes(int width, int height, uint8_t luma) {
    Planes planes{width, height, {}, {}, {}};
    planes.y.assign(static_cast<size_t>(width) * static_cast<size_t>(height), luma);
    // Each side is rounded up before multiplying, as in Picture, which uses the same width as the
    // stride of these planes.
    const size_t chroma =
        static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
    planes.cb.assign(chroma, 128);
    planes.cr.assign(chroma, 128);
    return planes;
}

std::string EncodeIntraStream(const std::vector<Planes>& pictures, const EncoderOptions& options) {
    Encoder encoder{options, {}, {}};
    encoder.matrix.assign(kDefaultIntraMatrix.begin(), kDefaultIntraMatrix.end());
    if (options.intraMatrix)
        encoder.matrix = *options.intraMatrix;
    BitWriter& out = encoder.out;
    int count = options.firstPicture;
    for (const Planes& planes : pictures) {
        out.StartCode(0xB3);
        // The size extension bits below are written as 0, so width and height must be under 4096.
        out.Put(static_cast<uint32_t>(planes.width), 12);
        out.Put(static_cast<uint32_t>(planes.height), 12);
        out.Put(static_cast<uint32_t>(options.aspectCode), 4);
        out.Put(static_cast<uint32_t>(options.frameRateCode), 4);
        out.Put(24500, 18); // bit rate
        out.Put(1, 1);
        out.Put(112, 10); // buffer size
        out.Put(0, 1);
        out.Put(options.intraMatrix ? 1 : 0, 1);
        // The stream carries the weights in the order of the first scan even when the coefficients
        // use the alternate one.
        if (options.intraMatrix)
            for (size_t i = 0; i < 64; ++i)
                out.Put(encoder.matrix[kScans[0][i]], 8);
        out.Put(0, 1);
        out.StartCode(0xB5);
        out.Put(1, 4);
        out.Put(0x48, 8); // main profile, main level
        out.Put(options.progressiveSequence ? 1 : 0, 1);
        out.Put(1, 2); // 4:2:0
        out.Put(0, 2 + 2 + 12);
        out.Put(1, 1);
        out.Put(0, 8 + 1 + 2 + 5);
        if (options.displaySize) {
            out.StartCode(0xB5);
            out.Put(2, 4);
            out.Put(5, 3);
            out.Put(0, 1);
            out.Put(static_cast<uint32_t>(options.displaySize->first), 14);
            out.Put(1, 1);
            out.Put(static_cast<uint32_t>(options.displaySize->second), 14);
        }
        // The time code of the group: hours, minutes, seconds and pictures at 25 a second.
        out.StartCode(0xB8);
        out.Put(0, 1);
        // Picture 91530 gives 1 hour, 1 minute, 1 second and 5 pictures.
        out.Put(static_cast<uint32_t>(count / 90000), 5);
        out.Put(static_cast<uint32_t>(count / 1500 % 60), 6);
        out.Put(1, 1);
        out.Put(static_cast<uint32_t>(count / 25 % 60), 6);
        out.Put(static_cast<uint32_t>(count % 25), 6);
        out.Put(1, 1); // closed
        out.Put(0, 1);
        if (options.fieldPictures) {
            // Both fields belong to one frame and share its temporal reference, 0 because each
            // frame opens a group of its own.
            encoder.Picture(planes, 0, 1);
            encoder.Picture(planes, 0, 2);
        } else {
            encoder.Picture(planes, 0, 3);
        }
        ++count;
    }
    out.StartCode(0xB7);
    return out.Bytes();
}

std::string ProgramStream(const std::string& videoStream, int audioPacks) {
    constexpr size_t kPack = 2048;
    constexpr size_t kPackHeader = 14;
    // The system clock reference and the mux rate with their marker bits; no stuffing.
    const char* const kPackHeaderBytes = "\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8";
    const std::string privateData("\x00\x00\x01\xB3\x80\x01\x02\x03", 8);
    std::string stream;
    const auto packet = [&stream](uint8_t id, const std::string& header, const std::string& data) {
        const size_t length = header.size() + data.size();
        stream.append("\x00\x00\x01", 3);
        stream.push_back(static_cast<char>(id));
        stream.push_back(static_cast<char>(length >> 8));
        stream.push_back(static_cast<char>(length & 0xFF));
        stream += header;
        stream += data;
    };
    for (size_t at = 0; at < videoStream.size();) {
        const size_t packStart = stream.size();
        stream.append(kPackHeaderBytes, kPackHeader);
        packet(0xBD, std::string("\x81\x00\x00", 3), privateData);
        // Leaves space for the video packet's 6 bytes of start and length, its 3 header bytes and
        // an empty padding packet of 6. After the pack header and the private packet, 31 bytes
        // together, 2002 remain for video.
        const size_t room = kPack - (stream.size() - packStart) - 6 - 3 - 6;
        const std::string payload = videoStream.substr(at, room);
        at += payload.size();
        packet(0xE0, std::string("\x81\x00\x00", 3), payload);
        // A full payload leaves exactly 6 bytes, a padding packet without data; a last payload of
        // 100 bytes leaves 1908, so 1902 are filler.
        const size_t left = kPack - (stream.size() - packStart);
        if (left >= 6)
            packet(0xBE, "", std::string(left - 6, '\xFF'));
        for (int audio = 0; audio < audioPacks; ++audio) {
            stream.append(kPackHeaderBytes, kPackHeader);
            packet(0xBD, std::string("\x81\x00\x00", 3),
                   std::string(kPack - kPackHeader - 9, '\x77'));
        }
    }
    stream.append("\x00\x00\x01\xB9", 4);
    return stream;
}

} // namespace kestrova::video::testing
