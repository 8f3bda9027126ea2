// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder against ffmpeg's: every intra picture of streams that ffmpeg's encoder and the
// tests' own one make, with each feature of intra pictures, within 48 dB of ffmpeg's planes.
#include "common/temp_folder.h"
#include "video/ffmpeg_runner.h"
#include "video/intra_encoder.h"
#include "video/intra_picture.h"
#include "video/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace kestrova::video {
namespace {

using testing::EncoderOptions;
using testing::RunFfmpeg;

// Against a peak of 255, 48 dB is a mean squared error of about 1.03, so a plane may be off by
// roughly one level per sample. This leaves room for inverse transforms that round differently,
// but not for a wrong coefficient order or matrix.
constexpr double kLeastPsnr = 48;

// Makes the title at path; false when ffmpeg is missing.
using Maker = std::function<bool(const std::string& path)>;

// ffmpeg's encoder, over its moving test picture with a tone as AC3 audio (the DVD's private
// stream), in a VOB: 10 frames, an intra picture every 5.
Maker FromFfmpeg(const std::string& source, const std::string& options) {
    // The strings are captured by value because the maker runs long after the temporaries it was
    // built from are gone, such as the one holding MatrixOption's text.
    return [source, options](const std::string& path) {
        return RunFfmpeg("-f lavfi -i " + source +
                             " -f lavfi -i sine=frequency=1000:sample_rate=48000 -frames:v 10 "
                             "-c:v mpeg2video -g 5 -b:v 8M " +
                             options + " -c:a ac3 -shortest -f vob \"" + path + "\"",
                         path);
    };
}

// The tests' encoder, over 3 frames of its pattern.
Maker FromOwnEncoder(int width, int height, const EncoderOptions& options) {
    // Copies options too: the table passes the temporary that Options returns, and a captured
    // reference would dangle by the time the test calls the maker.
    return [=](const std::string& path) {
        std::vector<testing::Planes> pictures;
        pictures.reserve(3);
        for (int number = 0; number < 3; ++number)
            pictures.push_back(testing::PatternPlanes(width, height, number));
        ::kestrova::testing::WriteBytes(
            path, testing::ProgramStream(testing::EncodeIntraStream(pictures, options)));
        // This maker needs no ffmpeg, but its cases are still skipped without it, since the
        // reference planes come from ffmpeg.
        return true;
    };
}

// One stream and what the decoder must report for it. Width and height also give the frame size by
// which the reference file is divided, so they must match what make encodes.
struct ReferenceCase {
    const char* name;
    Maker make;
    int width;
    int height;
    Ratio aspect;
    Ratio rate;
    // The file is cut in the middle of its last intra picture.
    bool cut = false;
};

// Lets a case state its changes from the default options inside the table's initialiser.
EncoderOptions Options(const std::function<void(EncoderOptions&)>& change) {
    EncoderOptions options;
    change(options);
    return options;
}

// Weights from 8 to 47, none of them zero: 8, 15, 22, 29, 36, 43, then 10, as (6 * 7) % 40 is 2.
// The first 40 differ from one another, so a matrix read in the wrong order shows up in the
// planes.
std::vector<uint8_t> LoadedMatrix() {
    std::vector<uint8_t> weights(64);
    for (size_t i = 0; i < 64; ++i)
        weights[i] = static_cast<uint8_t>(8 + (i * 7) % 40);
    return weights;
}

// The same weights as an ffmpeg argument, "-intra_matrix 8,15,22,...", so that both encoders load
// one matrix.
std::string MatrixOption() {
    std::string text;
    for (const uint8_t weight : LoadedMatrix())
        text += (text.empty() ? "" : ",") + std::to_string(weight);
    return "-intra_matrix " + text;
}

// Size and rate here are what the cases expect back from the decoder; change them together.
const char* const kPal = "testsrc2=size=720x576:rate=25";
const char* const kNtsc = "testsrc2=size=720x480:rate=30000/1001";
// Two moving pictures' lines woven into one frame, as interlaced video is.
const char* const kInterlacedPal = "testsrc2=size=720x576:rate=50,tinterlace=interleave_top";

// Filled before main runs, when the makers are just stored; a stream is made once its test calls
// make. The interlaced source runs at 50 pictures a second, but two go into one frame, hence the
// expected rate of 25.
const ReferenceCase kCases[] = {
    {"Pal4x3", FromFfmpeg(kPal, "-aspect 4:3"), 720, 576, {4, 3}, {25, 1}},
    {"Pal16x9", FromFfmpeg(kPal, "-aspect 16:9"), 720, 576, {16, 9}, {25, 1}},
    {"Ntsc4x3", FromFfmpeg(kNtsc, "-aspect 4:3"), 720, 480, {4, 3}, {30000, 1001}},
    {"Ntsc16x9", FromFfmpeg(kNtsc, "-aspect 16:9"), 720, 480, {16, 9}, {30000, 1001}},
    {"Ntsc704",
     FromFfmpeg("testsrc2=size=704x480:rate=30000/1001", "-aspect 4:3"),
     704,
     480,
     {4, 3},
     {30000, 1001}},
    {"Pal352",
     FromFfmpeg("testsrc2=size=352x576:rate=25", "-aspect 4:3"),
     352,
     576,
     {4, 3},
     {25, 1}},
    {"FieldDct",
     FromFfmpeg(kInterlacedPal, "-flags +ildct+ilme -top 1 -aspect 16:9"),
     720,
     576,
     {16, 9},
     {25, 1}},
    {"IntraVlcFormat", FromFfmpeg(kPal, "-intra_vlc 1 -aspect 4:3"), 720, 576, {4, 3}, {25, 1}},
    {"AlternateScan",
     FromFfmpeg(kInterlacedPal, "-alternate_scan 1 -flags +ildct -aspect 4:3"),
     720,
     576,
     {4, 3},
     {25, 1}},
    {"NonLinearQuantiser",
     FromFfmpeg(kPal, "-non_linear_quant 1 -qmax 28 -aspect 4:3"),
     720,
     576,
     {4, 3},
     {25, 1}},
    {"LoadedIntraMatrix",
     FromFfmpeg(kPal, MatrixOption() + " -aspect 4:3"),
     720,
     576,
     {4, 3},
     {25, 1}},
    {"DcPrecision10", FromFfmpeg(kPal, "-dc 10 -aspect 4:3"), 720, 576, {4, 3}, {25, 1}},
    {"DcPrecision11",
     FromFfmpeg(kPal, "-dc 11 -intra_vlc 1 -aspect 16:9"),
     720,
     576,
     {16, 9},
     {25, 1}},
    // A display size that takes the aspect to 720 samples less 16 of overscan.
    {"DisplayExtension",
     FromFfmpeg(kPal, "-seq_disp_ext always -aspect 4:3"),
     720,
     576,
     {4, 3},
     {25, 1}},
    {"CutInAPicture", FromFfmpeg(kPal, "-aspect 4:3"), 720, 576, {4, 3}, {25, 1}, true},
    {"FieldPictures",
     FromOwnEncoder(352, 288, Options([](EncoderOptions& o) { o.fieldPictures = true; })),
     352,
     288,
     {4, 3},
     {25, 1}},
    {"FieldPicturesWithEverything",
     FromOwnEncoder(720, 576, Options([](EncoderOptions& o) {
                        o.fieldPictures = true;
                        // Goes with the 16:9 expected below; the field picture case above leaves
                        // the code at its default and expects 4:3.
                        o.aspectCode = 3;
                        o.concealmentVectors = true;
                        o.nonLinearQuantiser = true;
                        o.alternateScan = true;
                        o.intraVlcFormat = true;
                        o.intraDcPrecision = 2;
                        o.intraMatrix = LoadedMatrix();
                    })),
     720,
     576,
     {16, 9},
     {25, 1}},
    {"OwnFramePictures",
     FromOwnEncoder(352, 240, Options([](EncoderOptions& o) {
                        o.fieldDct = true;
                        // Goes with the expected rate of 30000/1001.
                        o.frameRateCode = 4;
                        o.concealmentVectors = true;
                        o.intraDcPrecision = 1;
                        o.quantiserScaleCode = 9;
                    })),
     352,
     240,
     {4, 3},
     {30000, 1001}},
    {"ProgressiveSequence",
     FromOwnEncoder(200, 120, Options([](EncoderOptions& o) {
                        o.progressiveSequence = true;
                        // Square samples, so the expected aspect is the picture's own shape:
                        // 200:120 is 5:3.
                        o.aspectCode = 1;
                    })),
     200,
     120,
     {5, 3},
     {25, 1}},
    {"DisplaySizeOwn",
     FromOwnEncoder(720, 576, Options([](EncoderOptions& o) {
                        // The 4:3 shape belongs to the 704 samples displayed, so the full 720 are
                        // wider: 4/3 * 720/704 = 15/11.
                        o.displaySize = std::pair{704, 576};
                    })),
     720,
     576,
     {15, 11},
     {25, 1}},
};

// The byte just after the start of the last intra picture.
size_t LastIntraPicture(const std::string& bytes) {
    // Stays 0 when no intra picture is found; otherwise it is the offset of the first zero of the
    // picture's start code.
    size_t last = 0;
    // The explicit length of 4 keeps the zeros in the pattern, which would otherwise end the
    // string at once. Two bytes after the code, the picture type sits below the two top bits: 0x4B
    // >> 3 & 7 is 1, an intra picture.
    for (size_t at = bytes.find(std::string("\x00\x00\x01\x00", 4)); at != std::string::npos;
         at = bytes.find(std::string("\x00\x00\x01\x00", 4), at + 1))
        if (at + 5 < bytes.size() && (static_cast<uint8_t>(bytes[at + 5]) >> 3 & 7) == 1)
            last = at;
    return last;
}

// Named by the case, so that a test's name stays the same from build to build.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class DecoderAgainstFfmpeg : public ::testing::TestWithParam<ReferenceCase> {};

// Makes the stream, lets ffmpeg decode its intra pictures to raw planes, then walks the same file
// with DecodeIntraPicture and compares the pictures in order.
TEST_P(DecoderAgainstFfmpeg, EveryIntraPictureWithin48Db) {
    const ReferenceCase& c = GetParam();
    // Declared ahead of title, so it outlives the reader of the file inside it.
    const ::kestrova::testing::TempFolder folder;
    const std::string vob = folder / "VTS_01_1.VOB";
    const std::string yuv = folder / "reference.yuv";
    if (!c.make(vob))
        GTEST_SKIP() << testing::kNoFfmpeg;
    // ffmpeg's own decoding of every intra picture, from the whole file.
    if (!RunFfmpeg("-i \"" + vob +
                       "\" -an -vf select=eq(pict_type\\,I) -fps_mode passthrough -f rawvideo "
                       "-pix_fmt yuv420p \"" +
                       yuv + "\"",
                   yuv))
        GTEST_SKIP() << testing::kNoFfmpeg;
    // Raw video has no headers: frames follow one another as Y, Cb and Cr, so the file's size
    // alone tells how many there are.
    const std::string reference = ::kestrova::testing::ReadBytes(yuv);
    const size_t lumaSize = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    const size_t chromaSize =
        static_cast<size_t>((c.width + 1) / 2) * static_cast<size_t>((c.height + 1) / 2);
    // For 720x576 this is 414720 + 2 * 103680 = 622080 bytes.
    const size_t frameSize = lumaSize + 2 * chromaSize;
    ASSERT_EQ(reference.size() % frameSize, 0u);
    size_t expected = reference.size() / frameSize;
    // An empty reference passes the remainder check above, so it is caught here. Two pictures also
    // leave one to compare after a cut.
    ASSERT_GE(expected, 2u);
    if (c.cut) {
        std::string bytes = ::kestrova::testing::ReadBytes(vob);
        // Cutting has to wait until ffmpeg has decoded the whole file. The reference keeps the
        // last picture, but the decoder must not return it, so one fewer is expected.
        bytes.resize(LastIntraPicture(bytes) + 3000);
        ::kestrova::testing::WriteBytes(vob, bytes);
        --expected;
    }

    TitleFiles title({vob});
    size_t decoded = 0;
    double least = std::numeric_limits<double>::infinity();
    // Ends when the decoder finds no further picture.
    for (uint64_t from = 0; auto picture = DecodeIntraPicture(title, from); ++decoded) {
        SCOPED_TRACE("picture " + std::to_string(decoded));
        // Stops the test before frame could point past the reference, and ends the loop if the
        // decoder keeps returning pictures.
        ASSERT_LT(decoded, expected);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->displayAspect, c.aspect);
        EXPECT_EQ(picture->frameRate, c.rate);
        const auto* frame =
            reinterpret_cast<const uint8_t*>(reference.data()) + decoded * frameSize;
        const double psnr[] = {
            testing::Psnr(picture->y, frame, lumaSize),
            testing::Psnr(picture->cb, frame + lumaSize, chromaSize),
            testing::Psnr(picture->cr, frame + lumaSize + chromaSize, chromaSize),
        };
        for (const double plane : psnr) {
            // Does not stop the test, so the least value still covers the remaining planes and
            // pictures.
            EXPECT_GE(plane, kLeastPsnr);
            least = std::min(least, plane);
        }
        // One byte past this picture's position, or the next search would find the same picture
        // again.
        from = picture->position + 1;
    }
    // Catches pictures missed at the end; surplus ones have already failed inside the loop.
    EXPECT_EQ(decoded, expected);
    // Printed on success too, to show how much margin over the limit remains.
    std::printf("%s: %zu intra pictures, least PSNR %.2f dB\n", c.name, decoded, least);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Streams, DecoderAgainstFfmpeg, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kestrova::video
