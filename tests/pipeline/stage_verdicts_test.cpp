// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/run_progress.h"
#include "pipeline/stage_verdicts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

// Checks how each stage of a run is judged from what it left behind, and how far the whole run has
// come. A verdict is an empty string when the stage is accepted and otherwise the message for the
// user. The demultiplexer is judged by its exit code and printed text, the indexer by its index
// file, and the compressor by its job list together with the AVI it made. RunShare turns a stage
// and the share of it that is done into a share of the whole run.
struct DemultiplexerCase {
    const char* what;
    std::optional<int> exitCode;
    std::optional<std::string> printed; // nothing: the runner heard no output
    std::string verdict;
};

TEST(StageVerdicts, TheDemultiplexerByItsExitCodeAndItsLastLine) {
    // The literal is split after \x07 because the "d" of "done" is a hexadecimal digit and would
    // become part of the escape.
    const std::string done = "\r100 %\n\x07"
                             "done...    1 collection(s) processed  @ 00:00:00.340\n";
    // Silence is no failure: without output, exit code 0 or none at all is accepted. A bad exit
    // code wins over a good last line, as with code 3, and "no input file" wins over the "done"
    // line that follows it even at exit code 0.
    for (const DemultiplexerCase& c : {
             DemultiplexerCase{"done", 0, done, ""},
             DemultiplexerCase{"nothing heard, exit 0", 0, std::nullopt, ""},
             DemultiplexerCase{"nothing heard, no exit code", std::nullopt, std::nullopt, ""},
             DemultiplexerCase{"no last line", 0, "\r50 %", "ProjectX did not finish"},
             DemultiplexerCase{"no input file", 0,
                               "no input file...\ndone...    1 collection(s) processed\n",
                               "ProjectX found nothing to process"},
             DemultiplexerCase{"exit code 2", 2, std::nullopt, "ProjectX found nothing to process"},
             DemultiplexerCase{"exit code 1", 1, "stopped, config file 'null' not found ...\n",
                               "ProjectX stopped: its -ini file was not found"},
             DemultiplexerCase{"another exit code", 3, done, "ProjectX ended with exit code 3"},
         }) {
        DemultiplexerOutput said({100});
        if (c.printed)
            said.Feed(*c.printed);
        // A null pointer means that no output was heard and is not held against the stage. An
        // object whose text lacks the last line gives "did not finish" instead.
        EXPECT_EQ(DemultiplexingVerdict({c.exitCode, c.printed ? &said : nullptr}), c.verdict)
            << c.what;
    }
}

TEST(StageVerdicts, TheIndexerByItsLastLine) {
    IndexFile index;
    index.finished = true;
    EXPECT_EQ(IndexingVerdict(index), "");
    index.finished = false;
    EXPECT_EQ(IndexingVerdict(index), "the indexer did not finish DGIndexOut.d2v");
}

// The three things the compressor is judged by, and the message they must give; the title's frame
// count may be unknown.
struct CompressionCase {
    const char* what;
    JobListState job;
    MadeAvi avi;
    TitleToMake title;
    std::string verdict;
};

TEST(StageVerdicts, TheCompressorByItsJobListAndTheAviItMade) {
    constexpr FrameRate kPal{25, 1};
    constexpr FrameRate kNtscFilm{24000, 1001};
    const TitleToMake pal{171234, kPal};
    // The job's state is looked at first, and only state 2 leads on to the AVI. There the frame
    // count may be off by two, so 171232 passes for 171234 and 171231 does not. Rates are compared
    // with some tolerance as well: 10000000/417083 is about 23.97604 and 24000/1001 about
    // 23.97602, yet they count as the same. An unknown frame count is not compared, and a missing
    // state reads like state 0.
    for (const CompressionCase& c : {
             CompressionCase{"done", {2, ""}, {"Movie.avi", 171234, kPal}, pal, ""},
             CompressionCase{"two frames off", {2, ""}, {"Movie.avi", 171232, kPal}, pal, ""},
             CompressionCase{"three frames off",
                             {2, ""},
                             {"Movie.avi", 171231, kPal},
                             pal,
                             "Movie.avi holds 171231 frames at 25 fps, not the title's 171234 "
                             "frames at 25 fps"},
             CompressionCase{"the frame server's error clip",
                             {2, ""},
                             {"Movie.avi", 240, FrameRate{24, 1}},
                             {4000, kNtscFilm},
                             "Movie.avi holds 240 frames at 24 fps, not the title's 4000 frames "
                             "at 23.976 fps"},
             CompressionCase{"the same rate in other terms",
                             {2, ""},
                             {"Movie.avi", 4000, FrameRate{10000000, 417083}},
                             {4000, kNtscFilm},
                             ""},
             CompressionCase{
                 "frames unknown", {2, ""}, {"Movie.avi", 10, kPal}, {std::nullopt, kPal}, ""},
             CompressionCase{"failed, in its words",
                             {5, "Avisynth open failure: Script error"},
                             {"Movie.avi", 0, std::nullopt},
                             pal,
                             "compression failed: Avisynth open failure: Script error"},
             CompressionCase{"failed, without words",
                             {5, ""},
                             {"Movie.avi", 0, std::nullopt},
                             pal,
                             "compression failed"},
             CompressionCase{
                 "aborted", {4, ""}, {"Movie.avi", 10, kPal}, pal, "compression was aborted"},
             CompressionCase{"never run",
                             {0, ""},
                             {"Movie.avi", 10, kPal},
                             pal,
                             "the compressor did not run its job"},
             CompressionCase{"no job list",
                             {std::nullopt, ""},
                             {"Movie.avi", 10, kPal},
                             pal,
                             "the compressor did not run its job"},
             CompressionCase{"still running",
                             {1, ""},
                             {"Movie.avi", 10, kPal},
                             pal,
                             "the compressor did not finish its job"},
             CompressionCase{"another state",
                             {7, ""},
                             {"Movie.avi", 10, kPal},
                             pal,
                             "the compressor left its job in state 7"},
         })
        EXPECT_EQ(CompressionVerdict(c.job, c.avi, c.title), c.verdict) << c.what;
}

TEST(StageVerdicts, RatesAsAPersonReadsThem) {
    EXPECT_EQ(RateText({25, 1}), "25");
    // At most three decimals, without zeros at the end: 29.970 becomes 29.97, while 23.976 keeps
    // all three.
    EXPECT_EQ(RateText({30000, 1001}), "29.97");
    EXPECT_EQ(RateText({24000, 1001}), "23.976");
    EXPECT_EQ(RateText({25000, 1000}), "25");
}

TEST(RunShare, TheStagesThatRunWeighedByTheirUsualLengths) {
    const StagesThatRun all{true, true, true};
    EXPECT_DOUBLE_EQ(RunShare(Stage::Demultiplexing, 0, all), 0);
    EXPECT_DOUBLE_EQ(RunShare(Stage::Demultiplexing, 1, all), 0.10);
    // Demultiplexing fills the first 0.10 and indexing the next 0.05, so half of the indexing
    // gives 0.10 + 0.025. The remaining 0.85 is reached by the end of compression.
    EXPECT_DOUBLE_EQ(RunShare(Stage::Indexing, 0.5, all), 0.125);
    EXPECT_DOUBLE_EQ(RunShare(Stage::Compressing, 1, all), 1);
    EXPECT_DOUBLE_EQ(RunShare(Stage::Compressing, 2, all), 1) << "never past the whole";
    // Stages that do not run carry no weight, so compression alone spans the whole range and its
    // half is 0.5.
    const StagesThatRun compressionOnly{false, false, true};
    EXPECT_DOUBLE_EQ(RunShare(Stage::Compressing, 0.5, compressionOnly), 0.5);
    EXPECT_DOUBLE_EQ(RunShare(Stage::WritingScriptAndJobList, 0, compressionOnly), 0);
    // With no stage running there is no total to divide by, and the share is 0.
    EXPECT_DOUBLE_EQ(RunShare(Stage::Indexing, 1, StagesThatRun{}), 0) << "nothing runs";
}

} // namespace
} // namespace kestrova
