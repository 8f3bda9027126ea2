// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/border_detection.h"

#include "video/intra_encoder.h"
#include "video/memory_bytes.h"
#include "video/test_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace kestrova::video {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

// Where a sample shows the film; outside it lies the border.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A sample: the film's picture (the tests' pattern, its brightness scaled by light) inside
// the frame, near-black noisy bars around it, and any extra drawing on top.
Picture Sample(Frame frame, double light = 1, int number = 0,
               const std::function<void(Picture&)>& draw = {}) {
    // The film's pictures, made once each: the pattern takes a while.
    static std::map<int, testing::Planes> films;
    if (!films.contains(number))
        films.emplace(number, testing::PatternPlanes(kWidth, kHeight, number));
    const testing::Planes& film = films.at(number);
    Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.y.resize(film.y.size());
    for (int line = 0; line < kHeight; ++line)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = testing::At(x, line, kWidth);
            const bool inside = x >= frame.left && x < kWidth - frame.right && line >= frame.top &&
                                line < kHeight - frame.bottom;
            picture.y[at] = inside ? static_cast<uint8_t>(16 + (film.y[at] - 16) * light)
                                   : static_cast<uint8_t>(12 + (x * 7 + line * 3) % 9);
        }
    if (draw)
        draw(picture);
    return picture;
}

// A white box, as a subtitle set in the bottom bar is.
void SubtitleBox(Picture& picture) {
    for (int line = kHeight - 50; line < kHeight - 30; ++line)
        for (int x = 200; x < 520; ++x)
            picture.y[testing::At(x, line, kWidth)] = 235;
}

// The head-switching noise of a tape transfer in the last lines.
void NoisyLastLines(Picture& picture) {
    for (int line = kHeight - 3; line < kHeight; ++line)
        for (int x = 0; x < kWidth; ++x)
            picture.y[testing::At(x, line, kWidth)] = static_cast<uint8_t>(x * 37 % 256);
}

constexpr Frame kLetterbox{0, 72, 0, 72}; // 16:9 in a 4:3 frame
constexpr Frame kScope{0, 96, 0, 96};     // a wider film
constexpr Frame kPillarbox{90, 0, 90, 0}; // 4:3 in a 16:9 frame
constexpr Frame kFull{};

struct DetectionCase {
    const char* name;
    std::vector<Picture> samples;
    std::optional<Margins> margins; // Left, Top, Right, Bottom
    int kept;
    std::array<bool, 4> mixedFraming{};
    std::array<bool, 4> keptBar{};
};

// Ten samples, the films frame given for each.
std::vector<Picture> Samples(const std::function<Picture(int)>& sample) {
    std::vector<Picture> samples;
    samples.reserve(10);
    for (int i = 0; i < 10; ++i)
        samples.push_back(sample(i));
    return samples;
}

std::vector<DetectionCase> Cases() {
    return {
        {"letterbox 16:9 in 4:3", Samples([](int i) { return Sample(kLetterbox, 1, i); }),
         Margins{0, 72, 0, 72}, 10},
        {"pillarbox", Samples([](int i) { return Sample(kPillarbox, 1, i); }),
         Margins{90, 0, 90, 0}, 10},
        {"no borders", Samples([](int i) { return Sample(kFull, 1, i); }), Margins{0, 0, 0, 0}, 10},
        {"a near-black scene in the middle of a letterboxed film",
         Samples([](int i) { return Sample(kLetterbox, i == 4 || i == 5 ? 0.05 : 1, i); }),
         Margins{0, 72, 0, 72}, 8},
        {"a fade from black at the start", Samples([](int i) {
             const double light[] = {0, 0.03, 0.08, 0.4};
             return Sample(kLetterbox, i < 4 ? light[i] : 1, i);
         }),
         Margins{0, 72, 0, 72}, 7},
        // Three of ten samples open wider: 30 % of them.
        {"mixed framing",
         Samples([](int i) { return Sample(i % 3 == 0 && i < 9 ? kLetterbox : kScope, 1, i); }),
         Margins{0, 72, 0, 72},
         10,
         {false, true, false, true}},
        // Two of ten are too few for mixed framing: the film's own frame stands.
        {"two wider samples",
         Samples([](int i) { return Sample(i < 2 ? kLetterbox : kScope, 1, i); }),
         Margins{0, 96, 0, 96}, 10},
        {"a white subtitle box in the bottom bar in some samples",
         Samples([](int i) {
             return Sample(kLetterbox, 1, i, i == 2 || i == 7 ? SubtitleBox : nullptr);
         }),
         Margins{0, 72, 0, 0},
         10,
         {},
         {false, false, false, true}},
        // Rounded towards keeping picture: top and bottom to 4, left and right to 2.
        {"an odd border", Samples([](int i) {
             return Sample(Frame{13, 7, 11, 9}, 1, i);
         }),
         Margins{12, 4, 10, 8}, 10},
        {"noise in the last lines, ignored in the edge band",
         Samples([](int i) { return Sample(kLetterbox, 1, i, NoisyLastLines); }),
         Margins{0, 72, 0, 72}, 10},
        {"too few samples kept",
         Samples([](int i) { return Sample(kLetterbox, i < 8 ? 0 : 1, i); }), std::nullopt, 2},
        {"no samples", {}, std::nullopt, 0},
    };
}

TEST(BorderDetection, Proposals) {
    for (const DetectionCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<SampleBorders> measured;
        for (const Picture& sample : c.samples)
            measured.push_back(MeasureBorders(sample));
        const BorderProposal proposal = ProposeBorders(measured);
        EXPECT_EQ(proposal.samples, static_cast<int>(c.samples.size()));
        EXPECT_EQ(proposal.kept, c.kept);
        EXPECT_EQ(proposal.margins, c.margins);
        EXPECT_EQ(proposal.mixedFraming, c.mixedFraming);
        EXPECT_EQ(proposal.keptBar, c.keptBar);
    }
}

// The line rule at its thresholds: the mean (each sample raised to the floor) below 32, every
// sample within 16 of it.
TEST(BorderDetection, DarkLines) {
    struct Line {
        const char* name;
        std::function<uint8_t(int)> luma;
        bool dark;
    };
    const Line lines[] = {
        {"black", [](int) { return uint8_t{16}; }, true},
        {"below black counts as black", [](int) { return uint8_t{0}; }, true},
        {"mean 31", [](int) { return uint8_t{31}; }, true},
        {"mean 32", [](int) { return uint8_t{32}; }, false},
        {"one sample 16 above a mean of 20", [](int x) { return uint8_t(x == 0 ? 36 : 20); }, true},
        {"one bright sample", [](int x) { return uint8_t(x == 0 ? 60 : 20); }, false},
        {"a dim gradient", [](int x) { return static_cast<uint8_t>(16 + x * 20 / kWidth); }, true},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        Picture picture = Sample(kFull);
        for (int row = 0; row < 100; ++row)
            for (int x = 0; x < kWidth; ++x)
                picture.y[testing::At(x, row, kWidth)] = line.luma(x);
        const SampleBorders sample = MeasureBorders(picture);
        EXPECT_EQ(sample.margins[Top], line.dark ? 100 : 0);
    }
}

TEST(BorderDetection, SamplesSpreadOverTheTitleWithoutItsEnds) {
    const BorderRules& rules = kBorderRules;
    const uint64_t gigabyte = uint64_t{1} << 30;
    const std::vector<uint64_t> positions = SamplePositions(gigabyte);
    ASSERT_EQ(positions.size(), static_cast<size_t>(rules.leastSamples));
    EXPECT_EQ(positions.front(), static_cast<uint64_t>(gigabyte * rules.skippedShare));
    EXPECT_EQ(positions.back(), static_cast<uint64_t>(gigabyte * (1 - rules.skippedShare)));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // A long title takes one sample for each 256 MiB.
    EXPECT_EQ(SamplePositions(8 * gigabyte).size(), 32u);
}

// The whole detection over a title of VOB bytes, through the decoder: a letterboxed film of
// 30 intra pictures, flat grey so that they encode quickly, with a dark scene.
TEST(BorderDetection, OverATitle) {
    std::vector<testing::Planes> pictures;
    for (int number = 0; number < 30; ++number) {
        testing::Planes planes = testing::GreyPlanes(kWidth, kHeight, number == 11 ? 20 : 110);
        for (int line = 0; line < kHeight; ++line)
            if (line < kLetterbox.top || line >= kHeight - kLetterbox.bottom)
                std::fill_n(planes.y.begin() + static_cast<std::ptrdiff_t>(line) * kWidth, kWidth,
                            uint8_t{16});
        pictures.push_back(planes);
    }
    testing::MemoryBytes title(
        testing::ProgramStream(testing::EncodeIntraStream(pictures, testing::EncoderOptions{})));
    BorderDetection detection(title);
    int steps = 0;
    while (detection.Step())
        ++steps;
    EXPECT_TRUE(detection.Finished());
    EXPECT_EQ(steps, kBorderRules.leastSamples);
    const BorderProposal proposal = detection.Proposal();
    EXPECT_EQ(proposal.samples, kBorderRules.leastSamples);
    EXPECT_EQ(proposal.margins, (Margins{0, 72, 0, 72}));
}

} // namespace
} // namespace kestrova::video
