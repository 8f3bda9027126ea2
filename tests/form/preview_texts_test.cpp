// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/preview_texts.h"

#include <gtest/gtest.h>

namespace kestrova::form {
namespace {

// Sets the size, display aspect and rate and leaves the picture's frame number alone; the test
// that shows positions sets it itself.
video::Picture Title(int32_t width, int32_t height, video::Ratio aspect, video::Ratio rate) {
    video::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.displayAspect = aspect;
    picture.frameRate = rate;
    return picture;
}

constexpr video::Ratio kPal{25, 1};
// Kept as an exact ratio, since 30000 / 1001 is 29.97003 and the texts have to shorten it to
// 29.97.
constexpr video::Ratio kNtsc{30000, 1001};
constexpr video::Ratio k4x3{4, 3};
constexpr video::Ratio k16x9{16, 9};

// The pair from the stream, typed into the boxes, and the line that follows from it with the
// margins given.
TEST(PreviewTexts, AspectPairsAndOutputLines) {
    // In each row the first and third margins narrow the width and the second and fourth the
    // height. The pair is the shape of one pixel, display aspect × height / width in lowest terms:
    // for 720 × 576 at 4:3 that is 4 × 576 / (3 × 720) = 16/15.
    struct Case {
        video::Picture title;
        SizeBoxes margins; // the aspect boxes filled from the pair below
        AspectPair pair;
        std::string line;
    };
    // The height is the cropped height × AROutput / ARInput, brought to a multiple of 4. In the
    // second row 576 × 45 / 64 = 405 gives 404; in the third 432 × 45 / 64 = 303.75 gives 304, so
    // cutting the fraction first would wrongly end at 300. The error compares the shape that comes
    // out with the true one: 704 / 404 = 1.7426 against 1.7383 is +0.2 %.
    const Case cases[] = {
        {Title(720, 576, k4x3, kPal),
         {"0", "0", "0", "0", "", ""},
         {16, 15},
         "720 × 576, 4:3, 25 fps → 720 × 540 after crop and resize (aspect error 0.0 %)"},
        {Title(720, 576, k16x9, kPal),
         {"8", "0", "8", "0", "", ""},
         {64, 45},
         "720 × 576, 16:9, 25 fps → 704 × 404 after crop and resize (aspect error +0.2 %)"},
        {Title(720, 576, k16x9, kPal),
         {"8", "72", "8", "72", "", ""},
         {64, 45},
         "720 × 576, 16:9, 25 fps → 704 × 304 after crop and resize (aspect error −0.1 %)"},
        {Title(720, 480, k4x3, kNtsc),
         {"", "", "", "", "", ""},
         {8, 9},
         "720 × 480, 4:3, 29.97 fps → 720 × 540 after crop and resize (aspect error 0.0 %)"},
        {Title(720, 480, k16x9, kNtsc),
         {"0", "0", "0", "0", "", ""},
         {32, 27},
         "720 × 480, 16:9, 29.97 fps → 720 × 404 after crop and resize (aspect error +0.2 %)"},
        {Title(720, 480, k16x9, kNtsc),
         {"10", "60", "10", "60", "", ""},
         {32, 27},
         "720 × 480, 16:9, 29.97 fps → 700 × 304 after crop and resize (aspect error −0.1 %)"},
        {Title(704, 576, k4x3, kPal),
         {"0", "0", "0", "0", "", ""},
         {12, 11},
         "704 × 576, 4:3, 25 fps → 704 × 528 after crop and resize (aspect error 0.0 %)"},
        {Title(704, 480, k16x9, kNtsc),
         {"0", "0", "0", "0", "", ""},
         {40, 33},
         "704 × 480, 16:9, 29.97 fps → 704 × 396 after crop and resize (aspect error 0.0 %)"},
        {Title(352, 576, k4x3, kPal),
         {"0", "0", "0", "0", "", ""},
         {24, 11},
         "352 × 576, 4:3, 25 fps → 352 × 264 after crop and resize (aspect error 0.0 %)"},
        {Title(352, 480, k16x9, kNtsc),
         {"2", "0", "2", "0", "", ""},
         {80, 33},
         "352 × 480, 16:9, 29.97 fps → 348 × 196 after crop and resize (aspect error +1.0 %)"},
        {Title(352, 288, k4x3, kPal),
         {"0", "4", "0", "4", "", ""},
         {12, 11},
         "352 × 288, 4:3, 25 fps → 352 × 256 after crop and resize (aspect error +0.3 %)"},
    };
    for (const Case& c : cases) {
        // The rows share one loop, so a failure needs the row's line to tell which one it was.
        SCOPED_TRACE(c.line);
        const AspectPair pair = AspectFromStream(c.title);
        EXPECT_EQ(pair, c.pair);
        // The rows are const, so the pair goes into a copy. It is the computed pair that is typed
        // in, not the expected one, so a wrong pair shows up in the line as well.
        SizeBoxes boxes = c.margins;
        boxes.ARInput = std::to_string(pair.ARInput);
        boxes.AROutput = std::to_string(pair.AROutput);
        // The rate here stays 25 even for the NTSC rows, which still expect 29.97 fps: the rate
        // shown comes from the title, not from this format.
        const VideoFormat format{c.title.width, c.title.height, {25, 1}};
        EXPECT_EQ(OutputLine(c.title, format, boxes), c.line);
    }
}

// The size is what the job list gets: from the run's frame and the boxes as typed, whatever
// they hold, with the run's own failures.
TEST(PreviewTexts, OutputLineFollowsTheBoxesAsTheRunReadsThem) {
    const video::Picture pal = Title(720, 576, k16x9, kPal);
    struct Case {
        SizeBoxes boxes;
        VideoFormat format;
        std::string line;
    };
    const std::string from = "720 × 576, 16:9, 25 fps → ";
    // Boxes are read leniently: "8px" counts as 8 and " 1 6" as 16, which leaves 704 × 544. An
    // empty box counts as 0, so an empty ARInput divides by zero while an empty AROutput gives
    // height 0. Heights of 0 or below are shown as they come, without an aspect error. In the last
    // row the crop starts from the format's 480 lines, 480 × 45 / 64 = 337.5 giving 336, though
    // the text still names the picture's 576.
    const Case cases[] = {
        {{"8px", " 1 6", "8", "16", "1", "1"},
         kPalFormat,
         from + "704 × 544 after crop and resize (aspect error −29.7 %)"},
        {{"0", "0", "0", "0", "", "1"}, kPalFormat, from + "no output size (Division by zero)"},
        {{"0", "0", "0", "0", "64", ""}, kPalFormat, from + "720 × 0 after crop and resize"},
        {{"0", "300", "0", "300", "1", "1"}, kPalFormat, from + "720 × -24 after crop and resize"},
        // The run takes the frame from the title's first VOB file, which the picture shares.
        {{"0", "0", "0", "0", "64", "45"},
         VideoFormat{720, 480, {25, 1}},
         from + "720 × 336 after crop and resize (aspect error +0.4 %)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputLine(pal, c.format, c.boxes), c.line);
}

TEST(PreviewTexts, AspectsRatesAndPositions) {
    EXPECT_EQ(AspectText({4, 3}), "4:3");
    EXPECT_EQ(AspectText({16, 9}), "16:9");
    EXPECT_EQ(AspectText({5, 4}), "5:4");
    // Wide ratios are told against 1 with two decimals: 1280 / 543 = 2.357 becomes 2.36:1.
    EXPECT_EQ(AspectText({221, 100}), "2.21:1");
    EXPECT_EQ(AspectText({1280, 543}), "2.36:1");
    EXPECT_EQ(FrameRateText({25, 1}), "25 fps");
    EXPECT_EQ(FrameRateText({30000, 1001}), "29.97 fps");
    // This rate needs its third decimal, 23.976; the others end after two or none.
    EXPECT_EQ(FrameRateText({24000, 1001}), "23.976 fps");
    EXPECT_EQ(FrameRateText({60000, 1001}), "59.94 fps");

    video::Picture picture = Title(720, 576, k4x3, kPal);
    picture.frame = 91234;
    EXPECT_EQ(PositionText(picture, 0), "Frame 91234, 1:00:49");
    // The second argument is taken off the frame number: 91234 − 1234 = 90000, which at 25 fps is
    // 3600 s. An offset beyond the frame, or either value absent, leaves the position unknown.
    EXPECT_EQ(PositionText(picture, 1234), "Frame 90000, 1:00:00");
    EXPECT_EQ(PositionText(picture, 100000), "Frame not known");
    EXPECT_EQ(PositionText(picture, std::nullopt), "Frame not known");
    picture.frame.reset();
    EXPECT_EQ(PositionText(picture, 0), "Frame not known");
}

TEST(PreviewTexts, WhatDetectionFound) {
    video::BorderProposal proposal;
    proposal.samples = 10;
    proposal.kept = 2;
    EXPECT_EQ(DetectionText(proposal), "No borders proposed: 2 of 10 samples kept, at least 3 "
                                       "needed (the others are dark scenes, fades or credits).");
    // The same proposal is changed step by step, so what is set here still holds in the last check
    // unless it is reset there.
    proposal.kept = 9;
    proposal.margins = video::Margins{0, 72, 0, 0};
    proposal.keptBar[video::Bottom] = true;
    EXPECT_EQ(DetectionText(proposal),
              "Borders left 0, top 72, right 0, bottom 0 from 9 of 10 samples kept (the others "
              "dark). Kept the bottom bar: some samples show picture in it, such as subtitles.");
    proposal.kept = 10;
    // Without this reset the sentence about the bottom bar would appear again. With 10 of 10 kept,
    // the remark about the others goes too.
    proposal.keptBar = {};
    proposal.mixedFraming[video::Top] = true;
    EXPECT_EQ(DetectionText(proposal), "Borders left 0, top 72, right 0, bottom 0 from 10 of 10 "
                                       "samples kept. Mixed framing at the top: the smallest "
                                       "margin kept.");
}

} // namespace
} // namespace kestrova::form
