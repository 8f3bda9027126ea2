// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/demultiplexer_output.h"
#include "pipeline/indexer_output.h"
#include "pipeline/tool_output_lines.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Checks how the printed output of the demultiplexer and the indexer becomes a progress fraction.
// Feed takes the text in pieces of any length, and Fraction stays empty until a valid per cent has
// been read. The demultiplexer's per cents are weighted by the file sizes given at construction
// and fill only the share held in this constant; the audio check fills the rest. The table tests
// feed each text whole and byte by byte and expect the same result, so parsing must not depend on
// where the pieces are cut. The last test bounds the memory spent on a line that never ends.
constexpr double kFilesShare = 1 - DemultiplexerOutput::kAudioCheckShare;

// Three VOB files of 1000, 3000 and 4000 bytes: the first ends at 1/8 of the bytes, the
// second at 1/2, so the per cents restart at 25 for the second and at 50 for the third.
const std::vector<uint64_t> kThreeFiles = {1000, 3000, 4000};

// One printed text and what must be known after it. The two flags default to false, so only rows
// with an end message need to name them.
struct DemultiplexerCase {
    const char* what;
    std::string output;
    std::optional<double> fraction;
    bool done = false;
    bool nothing = false;
};

class DemultiplexerOutputTest : public ::testing::TestWithParam<DemultiplexerCase> {};

// The same output in one piece and byte by byte, as a pipe may hand it over.
TEST_P(DemultiplexerOutputTest, ReadsItsPerCentAsAShareOfTheTitle) {
    const DemultiplexerCase& c = GetParam();
    DemultiplexerOutput whole(kThreeFiles);
    whole.Feed(c.output);
    DemultiplexerOutput bytewise(kThreeFiles);
    for (char byte : c.output)
        bytewise.Feed(std::string(1, byte));
    for (const DemultiplexerOutput* output : {&whole, &bytewise}) {
        // Stops the test when only one side has a value, so that the comparison below never reads
        // an empty optional.
        ASSERT_EQ(output->Fraction().has_value(), c.fraction.has_value()) << c.what;
        if (c.fraction) {
            EXPECT_NEAR(*output->Fraction(), *c.fraction, 1e-9) << c.what;
        }
        EXPECT_EQ(output->SaidDone(), c.done) << c.what;
        EXPECT_EQ(output->FoundNothing(), c.nothing) << c.what;
    }
}

// A per cent counts from the start of the title to the end of the current file, and a drop means
// that the next file has begun. After 100 and then 25, the second file is current: 0.25 * 4000 /
// 8000 is 1/8, just where the first file ended, and 60 gives 0.6 * 4/8 = 0.3 of the files' share.
// A number counts once its per cent sign has arrived, so "\r5" leaves 10 in force. "done..."
// counts only at the start of a line, where a bell may precede it, and it does not raise the
// fraction.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DemultiplexerOutputTest,
    ::testing::Values(
        DemultiplexerCase{"no per cent yet", "Starting Collection Process...\n", std::nullopt},
        DemultiplexerCase{"first file half way", "\r10 %\r50 %", kFilesShare * 0.5 / 8},
        DemultiplexerCase{"first file done", "\r10 %\r50 %\r100 %", kFilesShare * 1 / 8},
        DemultiplexerCase{"second file begins where the first ended", "\r50 %\r100 %\r25 %",
                          kFilesShare * 0.25 * 4 / 8},
        DemultiplexerCase{"second file", "\r100 %\r25 %\r60 %", kFilesShare * 0.6 * 4 / 8},
        DemultiplexerCase{"third file", "\r100 %\r25 %\r100 %\r50 %\r75 %", kFilesShare * 0.75},
        DemultiplexerCase{"the next message glued to the per cent",
                          "\r2 %-> video basics: 720*576 @ 25fps\n-> starting export\n\r3 %",
                          kFilesShare * 0.03 / 8},
        DemultiplexerCase{"a per cent not after a carriage return is none", "50 % of something\n",
                          std::nullopt},
        DemultiplexerCase{"a per cent still arriving", "\r10 %\r5", kFilesShare * 0.1 / 8},
        DemultiplexerCase{"the audio check after the files",
                          "\r100 %\r25 %\r100 %\r50 %\r100 %\n++> Mpg Audio:\n"
                          "check & synchronize audio file  ProjectXOut.mp\n\r1 %-> check CRC\n"
                          "\r40 %",
                          kFilesShare + DemultiplexerOutput::kAudioCheckShare * 0.4},
        DemultiplexerCase{"past 100 is 100",
                          "\r100 %\r25 %\r100 %\r50 %\r100 %\ncheck & synchronize audio file\n"
                          "\r100 %\r101 %audio frames: 1140 @ 00:00:27.360 done...\n",
                          1.0},
        DemultiplexerCase{"done after the bell",
                          "\r100 %\n\x07"
                          "done...    1 collection(s) processed  @ 00:00:00.340\n \n",
                          kFilesShare / 8, true},
        DemultiplexerCase{"done as the last text, without a line end", "\r100 %\ndone...",
                          kFilesShare / 8, true},
        DemultiplexerCase{"done inside a line is not the end",
                          "\r100 %audio frames: 1140 @ 00:00:27.360 done...\n", kFilesShare / 8},
        DemultiplexerCase{"nothing to process",
                          "\r1 %<<< session infos >>>\n\nno input file...\n"
                          "done...    1 collection(s) processed  @ 00:00:00.029\n",
                          kFilesShare * 0.01 / 8, true, true}));

TEST(DemultiplexerOutput, NeverGoesBackAndFilesOfUnknownSizeCountAlike) {
    // Sizes of zero give no weights, so each of the two files counts as one half. The drop from
    // 100 to 50 enters the second file, and 50 per cent up to its end is 0.5 * 2/2 of the files'
    // share.
    DemultiplexerOutput output({0, 0});
    output.Feed("\r80 %\r100 %\r50 %");
    EXPECT_NEAR(*output.Fraction(), kFilesShare * 0.5, 1e-9);
    // A drop past the last file stays with the last file.
    output.Feed("\r40 %");
    // Taken at face value, 40 would give 0.4 of the files' share, which is below the 0.5 already
    // reached.
    EXPECT_NEAR(*output.Fraction(), kFilesShare * 0.5, 1e-9);
}

// The demultiplexer's own output over two VOB files of 2992128 and 1189888 bytes: the
// second file's per cents start at 72, the audio check follows, then "done...".
TEST(DemultiplexerOutput, FollowsARealRunFromStartToEnd) {
    const std::string text = testing::ReadBytes(KESTROVA_TOOL_OUTPUT_DIR "/projectx_two_files.txt");
    ASSERT_FALSE(text.empty());
    // Marks the point where the files are finished and the audio check has not yet counted.
    const size_t audioCheck = text.find("check & synchronize");
    ASSERT_NE(audioCheck, std::string::npos);
    DemultiplexerOutput output({2992128, 1189888});
    double last = 0;
    // Steps of seven bytes cut numbers and messages at changing places; substr shortens the last
    // piece to what is left.
    for (size_t at = 0; at < text.size(); at += 7) {
        // The piece holding the start of the audio check is fed in two parts, so that the fraction
        // can be read exactly between the two phases. Were the message at byte 703, the piece from
        // 700 would be split into three bytes and four.
        if (at <= audioCheck && audioCheck < at + 7) {
            output.Feed(std::string_view(text).substr(at, audioCheck - at));
            EXPECT_NEAR(output.Fraction().value_or(0), kFilesShare, 1e-9);
            output.Feed(std::string_view(text).substr(audioCheck, at + 7 - audioCheck));
        } else {
            output.Feed(std::string_view(text).substr(at, 7));
        }
        // Nothing read yet counts as 0, so the check against going back holds from the first piece
        // on.
        const double now = output.Fraction().value_or(0);
        EXPECT_GE(now, last) << "at byte " << at;
        last = now;
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_TRUE(output.SaidDone());
    EXPECT_FALSE(output.FoundNothing());
}

// One printed text of the indexer and the fraction it must give, empty when nothing in it counts
// as a per cent.
struct IndexerCase {
    const char* what;
    std::string output;
    std::optional<double> fraction;
};

class IndexerOutputTest : public ::testing::TestWithParam<IndexerCase> {};

TEST_P(IndexerOutputTest, ReadsEitherForm) {
    const IndexerCase& c = GetParam();
    IndexerOutput whole;
    whole.Feed(c.output);
    IndexerOutput bytewise;
    for (char byte : c.output)
        bytewise.Feed(std::string(1, byte));
    for (const IndexerOutput* output : {&whole, &bytewise}) {
        ASSERT_EQ(output->Fraction().has_value(), c.fraction.has_value()) << c.what;
        if (c.fraction) {
            EXPECT_NEAR(*output->Fraction(), *c.fraction, 1e-9) << c.what;
        }
    }
}

// Two forms count: a per cent in brackets after "DGIndex: ", and a line that is nothing but a
// number. The newest complete one wins, so 56.70 replaces 12.34 while an unfinished "[9" changes
// nothing. A bare number has to wait for its line end, since the "4" in "12\n4" may be the start
// of 45. Numbers out of range such as 1234 and -5, a per cent without brackets and a number
// followed by other text are all passed over.
INSTANTIATE_TEST_SUITE_P(
    Shapes, IndexerOutputTest,
    ::testing::Values(
        IndexerCase{"nothing printed", "", std::nullopt},
        IndexerCase{"bracketed", "DGIndex: [12.34%] elapsed, eta 0:00:03\r", 0.1234},
        IndexerCase{"bracketed, newest last",
                    "DGIndex: [12.34%] elapsed, eta 0:00:03\rDGIndex: [56.70%] elapsed, eta "
                    "0:00:01\r",
                    0.567},
        IndexerCase{"bracketed, still arriving", "DGIndex: [56.70%] elapsed\rDGIndex: [9", 0.567},
        IndexerCase{"finished", "DGIndex: [100%] - FINISHED                   \n", 1.0},
        IndexerCase{"bare numbers", "12\n45\n", 0.45},
        IndexerCase{"bare numbers through a text-mode console", "12\r\n45\r\n", 0.45},
        IndexerCase{"a bare number is only read whole", "12\n4", 0.12},
        IndexerCase{"not per cents", "1234\n-5\nDGIndex: [abc%]\rDGIndex: 45%\r 7 x\n",
                    std::nullopt}));

// A tool that prints megabytes without ever ending a line keeps only the start of it.
TEST(ToolOutputLines, KeepsOnlyTheStartOfALineThatNeverEnds) {
    ToolOutputLines lines;
    // Counts the lines reported as ended; the text has no line break, so this must stay 0 through
    // all eight megabytes.
    int ended = 0;
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 8; ++i)
        lines.Feed(
            megabyte, [&](std::string_view, bool) { ++ended; }, [](std::string_view, bool) {});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(lines.Open(), std::string(ToolOutputLines::kKeptLength, 'x'));
    DemultiplexerOutput demultiplexer(kThreeFiles);
    IndexerOutput indexer;
    for (int i = 0; i < 8; ++i) {
        demultiplexer.Feed(megabyte);
        indexer.Feed(megabyte);
    }
    // The carriage return ends the overlong line, so the per cent after it is read as usual: 42
    // per cent of the first file, which is 1/8 of the bytes.
    demultiplexer.Feed("\r42 %");
    EXPECT_NEAR(*demultiplexer.Fraction(), kFilesShare * 0.42 / 8, 1e-9);
    EXPECT_FALSE(indexer.Fraction());
}

} // namespace
} // namespace kestrova
