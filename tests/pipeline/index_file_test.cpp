// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/index_file.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

// The header of an index file as the indexer writes it, with the field operation given.
std::string Header(int fieldOperation, const std::string& rate) {
    // The text ends with an empty line, which parts the header from the data lines that the cases
    // append. The rate comes in as text, so a case can give it with or without the fraction in
    // brackets.
    return "DGIndexProjectFile16\r\n1\r\nZ:\\work\\ProjectXOut.m2v\r\n\r\nStream_Type=0\r\n"
           "MPEG_Type=2\r\niDCT_Algorithm=6\r\nYUVRGB_Scale=1\r\nLuminance_Filter=0,0\r\n"
           "Clipping=0,0,0,0\r\nAspect_Ratio=16:9\r\nPicture_Size=720x480\r\n"
           "Field_Operation=" +
           std::to_string(fieldOperation) + "\r\nFrame_Rate=" + rate +
           "\r\nLocation=0,0,0,662\r\n\r\n";
}

// One index file text and what ReadIndexFile must find in it; the rate is empty where the text has
// no rate line.
struct IndexCase {
    const char* what;
    std::string text;
    bool finished;
    int64_t frames;
    std::optional<FrameRate> rate;
};

class IndexFileTest : public ::testing::TestWithParam<IndexCase> {};

// The case's description goes with each check, so a failure tells which text was misread.
TEST_P(IndexFileTest, TellsTheTitlesFramesAndWhetherItIsComplete) {
    const IndexCase& c = GetParam();
    const IndexFile index = ReadIndexFile(c.text);
    EXPECT_EQ(index.finished, c.finished) << c.what;
    EXPECT_EQ(index.frames, c.frames) << c.what;
    EXPECT_EQ(index.rate, c.rate) << c.what;
}

// Seven fields lead each line and the rest stand for one picture each, except the closing ff. The
// first line holds 4 pictures and the second 3, which makes the 7 frames expected below.
const std::string kTwoLines = "f00 5 0 0 0 0 0 d0 e0 e0 e0\r\n"
                              "b00 5 0 55596 0 0 0 d0 e0 e0 ff\r\n\r\n";
// Six pictures, 4 and 2. The three e3 entries have their lowest bit set and repeat a field. With
// field operation 0 that adds three fields, or one and a half frames, so 7.5 is cut to 7; with 1
// or 2 the count stays at 6.
const std::string kPulldown = "f00 5 0 0 0 0 0 d2 e3 e0 e3\r\n"
                              "b00 5 0 55596 0 0 0 d2 e3 ff\r\n\r\n";

// A file cut short still gives the frames it holds: the broken line "b00 5" adds nothing to the 4
// before it. A rate line without a fraction is read in thousandths, so 25000 becomes 25000/1000.
// The last case shows that lines may end in a line feed alone.
INSTANTIATE_TEST_SUITE_P(
    Shapes, IndexFileTest,
    ::testing::Values(
        IndexCase{"complete, PAL",
                  Header(0, "25000 (25/1)") + kTwoLines + "FINISHED  100.00% VIDEO\r\n", true, 7,
                  FrameRate{25, 1}},
        IndexCase{"without its last line", Header(0, "25000 (25/1)") + kTwoLines, false, 7,
                  FrameRate{25, 1}},
        IndexCase{"cut in its data",
                  Header(0, "25000 (25/1)") + "f00 5 0 0 0 0 0 d0 e0 e0 e0\r\nb00 5", false, 4,
                  FrameRate{25, 1}},
        IndexCase{"an empty file", "", false, 0, std::nullopt},
        IndexCase{"pulldown honoured: a repeated field on three of six pictures",
                  Header(0, "29970 (30000/1001)") + kPulldown + "FINISHED  50.00% FILM\r\n", true,
                  7, FrameRate{30000, 1001}},
        IndexCase{"forced film: one frame a picture",
                  Header(1, "23976 (24000/1001)") + kPulldown + "FINISHED  50.00% FILM\r\n", true,
                  6, FrameRate{24000, 1001}},
        IndexCase{"raw frames: one frame a picture",
                  Header(2, "29970 (30000/1001)") + kPulldown + "FINISHED  50.00% FILM\r\n", true,
                  6, FrameRate{30000, 1001}},
        IndexCase{"an older rate line",
                  Header(0, "25000") + kTwoLines + "FINISHED  100.00% VIDEO\n", true, 7,
                  FrameRate{25000, 1000}},
        IndexCase{"line feeds alone",
                  "DGIndexProjectFile16\n1\nx.m2v\n\nFrame_Rate=25000 (25/1)\n\n"
                  "f00 5 0 0 0 0 0 d0 e0 ff\n\nFINISHED  100.00% VIDEO\n",
                  true, 2, FrameRate{25, 1}}));

// The indexer's own file for 684 pictures of PAL video.
TEST(IndexFile, ReadsARealOne) {
    const std::string text = testing::ReadBytes(KESTROVA_TOOL_OUTPUT_DIR "/dgindex_pal.d2v");
    const IndexFile index = ReadIndexFile(text);
    EXPECT_TRUE(index.finished);
    EXPECT_EQ(index.frames, 684);
    EXPECT_EQ(index.rate, (FrameRate{25, 1}));
    // The position is the fourth field of a data line, and the last line decides.
    EXPECT_EQ(LastIndexedPosition(text), 3289856u);
    // Cutting the text at its last "FINISHED" leaves the header and all data lines in place, so
    // only that closing line can make the index count as finished.
    EXPECT_FALSE(ReadIndexFile(text.substr(0, text.rfind("FINISHED"))).finished);
}

TEST(IndexFile, LastIndexedPositionTakesOnlyWholeLines) {
    EXPECT_EQ(LastIndexedPosition("b00 5 0 55596 0 0 0 d0 e0\r\nb00 5 0 114014 0 0 0 d0 e0\r\n"),
              114014u);
    // The second line has no line break yet and may be cut within its number, so the position of
    // the line before it is taken.
    EXPECT_EQ(LastIndexedPosition("b00 5 0 55596 0 0 0 d0 e0\r\nb00 5 0 114014 0 0"), 55596u);
    // Header lines are whole but carry no position, so there is no result, as for an empty text.
    EXPECT_EQ(LastIndexedPosition("Frame_Rate=25000 (25/1)\r\nLocation=0,0,0,662\r\n\r\n"),
              std::nullopt);
    EXPECT_EQ(LastIndexedPosition(""), std::nullopt);
}

} // namespace
} // namespace kestrova
