// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/conversion.h"

#include "common/native_path.h"
#include "common/temp_folder.h"
#include "platform/file_system.h"
#include "services/exec_cmd.h"
#include "tools/standins.h"

#include <gtest/gtest.h>

#include "common/scripted_box.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::In;
using testing::ReadBytes;
using testing::TempFolder;
namespace fs = std::filesystem;
namespace standins = testing::standins;

// Whole runs with stand-ins for the three tools, started for real through ExecCmd.
class ConversionWithToolsTest : public ::testing::Test {
public: // for the cases below, which arrange a run on the fixture
    ConversionWithToolsTest() {
        fs::create_directories(temp.Path() / "out");
        fs::create_directories(temp.Path() / "dvd");
        fs::create_directories(temp.Path() / "vd");
        fs::create_directories(temp.Path() / "px");
        java = standins::Install(standins::kJava, temp.Path(), "java");
        dgIndex = standins::Install(standins::kDGIndex, temp.Path(), "DGIndex.exe");
        virtualDub = standins::Install(standins::kVirtualDub, temp.Path() / "vd", "VirtualDub.exe");
        // Settings() hands out the settings that the source holds, so a test can change them after
        // this constructor and its next Start() runs with the change.
        JobSettings& job = source.Settings();
        job.Title = "Movie";
        job.VOBFolder = temp / "dvd";
        // One string holds both names, split at the semicolon: the first test expects them as two
        // separate arguments, each with the VOB folder in front.
        job.VOBSelection = "VTS_01_1.VOB;VTS_01_2.VOB";
        job.OutputFolder = temp / "out";
        job.JavaPath = java;
        job.ProjectXPath = In(temp / "px", "ProjectX.jar");
        job.DGIndexPath = dgIndex;
        job.VirtualDubFolder = temp / "vd";
        job.ARInput = job.AROutput = "1";
        // All three tool stages are on by default; a test that wants fewer sets the flag of the
        // stage to 0 before Start().
        job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 1;
    }

    // The work folder is the output folder plus the current title, in the form the tools are
    // given, so that it can be compared with their recorded arguments. It is computed anew on each
    // call and so follows a changed title, but it assumes the folder "out": a test that sets
    // another OutputFolder has to build the path itself.
    std::string Work() const {
        return platform::PathForTools(In(temp / "out", source.Read(&JobSettings::Title)));
    }

    // Runs the conversion; how it ended.
    RunOutcome Start() {
        // Set before every run, so that a run which reports nothing cannot pass with the outcome
        // of the run before it.
        outcome = {RunOutcome::Ending::WentWrong, "the run told no outcome"};
        // Each call builds a new Conversion over the same source, so runs share the settings, the
        // folders and the tools' recorded calls, but no Conversion object.
        Conversion conversion(
            source, {[](const std::string& line, int32_t timeout, const ToolChannel& channel) {
                         // Command lines go to the real ExecCmd, so quoting and the splitting into
                         // arguments are tested on real processes and not on strings alone.
                         return ExecCmd(line, timeout, nullptr, channel);
                     },
                     [](EndAction) { FAIL() << "no end action was asked for"; },
                     [this](Stage stage) { stages.push_back(stage); },
                     [&](const RunOutcome& ended) { outcome = ended; }, nullptr, nullptr});
        // When Run() throws, the return below is not reached; the outcome told through the
        // callback can then still be read from the member.
        conversion.Run();
        return outcome;
    }

    // Declared first and therefore destroyed last, after the members that hold paths into it.
    TempFolder temp;
    FixedJobSource source{JobSettings{}};
    std::string java, dgIndex, virtualDub;
    // Grows with every Start() and is not emptied there, so a test that compares it after a second
    // run has to clear it first.
    std::vector<Stage> stages;
    RunOutcome outcome; // as the last run told it
};

TEST_F(ConversionWithToolsTest, EveryStageRunsOnTheOutputOfTheOneBefore) {
    Start();
    const std::string work = Work();
    // An ASSERT and not an EXPECT, because the next check indexes the first call and would read
    // past the end of an empty list.
    ASSERT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_EQ(standins::Calls(java)[0],
              (std::vector<std::string>{
                  "-jar", In(temp / "px", "ProjectX.jar"), "-out", work, "-name", "ProjectXOut",
                  "-log", "-ini", In(temp / "px", "X.ini"), "-demux",
                  In(temp / "dvd", "VTS_01_1.VOB"), In(temp / "dvd", "VTS_01_2.VOB")}));
    ASSERT_EQ(standins::Calls(dgIndex).size(), 1u);
    // The file name shows the hand-over: what the demultiplexer was told to name ProjectXOut comes
    // to the indexer as ProjectXOut.m2v in the same work folder.
    EXPECT_EQ(standins::Calls(dgIndex)[0][0], "-IF=[" + In(work, "ProjectXOut.m2v") + "]");
    EXPECT_EQ(standins::Calls(virtualDub).size(), 1u);
    EXPECT_TRUE(fs::exists(In(work, "DGIndexOut.d2v")));
    EXPECT_TRUE(fs::exists(In(work, "Movie.avi")));
}

// The indexer gets its bracketed values whole, whatever the output folder and the title
// hold, and so writes its index into the work folder.
TEST_F(ConversionWithToolsTest, TheIndexerGetsFiveArgumentsWhateverTheFolderAndTitleHold) {
    struct Case {
        const char* what;
        std::string outputFolder;
        std::string title;
    };
    // Two blanks in a row and a tab show more than a single blank does: a line that was split and
    // joined again could keep one blank but would lose these.
    const Case cases[] = {
        {"plain", "plain", "Movie"},
        {"one blank", "My Videos", "My Movie"},
        {"two blanks", "Two  Blanks", "A  B"},
#ifndef _WIN32
        {"a tab", "a\ttab", "tab\there"}, // no Windows name holds a tab
#endif
        {"not ASCII", "Vid\xC3\xA9os", "Am\xC3\xA9lie"},
    };
    for (const Case& c : cases) {
        // The whole path is kept as UTF-8 text for the settings and turned into a file system path
        // only where the test touches the disk.
        const std::string output = In(temp.Path().string(), c.outputFolder);
        fs::create_directory(testing::Utf8Path(output));
        source.Settings().OutputFolder = output;
        source.Settings().Title = c.title;
        Start();
        // Work() would give the wrong folder here, since each case has its own output folder.
        const std::string work = platform::PathForTools(In(output, c.title));
        // The recorded calls add up over the cases, so the last one belongs to this case. The
        // count after the loop then shows that each case started the indexer exactly once.
        const auto calls = standins::Calls(dgIndex);
        ASSERT_FALSE(calls.empty()) << c.what;
        EXPECT_EQ(calls.back(), (std::vector<std::string>{
                                    "-IF=[" + In(work, "ProjectXOut.m2v") + "]", "-OM=0",
                                    "-OF=[" + In(work, "DGIndexOut") + "]", "-EXIT", "-HIDE"}))
            << c.what;
        EXPECT_TRUE(fs::exists(testing::Utf8Path(In(work, "DGIndexOut.d2v")))) << c.what;
    }
    EXPECT_EQ(standins::Calls(dgIndex).size(), std::size(cases));
}

// What the tools wrote, and Kestrova's own lines about them, are in the work folder's log,
// begun anew by each run that starts a tool.
TEST_F(ConversionWithToolsTest, TheRunsLogHoldsWhatTheToolsWroteAndHowTheyEnded) {
    JobSettings& job = source.Settings();
    // The probe refuses the demultiplexer's first argument, on its standard error.
    job.JavaPath = standins::Install(standins::kProbe, temp.Path(), "probe");
    // Nothing is installed under this name, so the log must show a start that failed, beside the
    // probe, which starts and ends with an exit code.
    job.DGIndexPath = In(temp.Path().string(), "missing.exe");
    // Without compression only Java and DGIndex have lines to check in the log.
    job.RunCompression = 0;
    // The second run is there for the last check: had the log been carried on, "Java starts" would
    // stand in it twice.
    for (int run = 0; run < 2; ++run)
        Start();
    const std::string log = ReadBytes(In(Work(), "Kestrova.log"));
    const std::string expected[] = {
        "Kestrova: Java starts: \"" + job.JavaPath + "\" -jar ",
        "\r\nprocess probe: unknown step -jar",
        "\nKestrova: Java ended with exit code 2.\r\n",
        "Kestrova: DGIndex starts: \"" + job.DGIndexPath + "\" -IF=[",
        "\r\nKestrova: DGIndex could not be started.\r\n",
    };
    // Each search begins where the previous match ended, so the parts must appear in this order,
    // not merely somewhere in the log.
    size_t at = 0;
    for (const std::string& part : expected) {
        const size_t found = log.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\nin:\n" << log;
        at = found + part.size();
    }
    // Looks for a second occurrence, one character past the first. The loop has already proved
    // that there is a first one; otherwise npos + 1 would wrap to 0 and the search would begin at
    // the start.
    EXPECT_EQ(log.find("Java starts", log.find("Java starts") + 1), std::string::npos)
        << "the second run added to the first run's log";
}

// The indexer reads "-IF" as a list of files separated by "," that ends at the first "]": a
// work folder holding either gives it no file it can open, unless a short name hides it (as
// Wine gives every such name one).
TEST_F(ConversionWithToolsTest, ACommaOrABracketInTheWorkFolderLeavesTheIndexerNoInput) {
    const RunOutcome expected =
        platform::NativePathStyle() == PathStyle::Windows
            ? RunOutcome{RunOutcome::Ending::Finished, {}}
            : RunOutcome{RunOutcome::Ending::WentWrong, "no DGIndexOut.d2v after indexing"};
    // With "Movie, Act 1" the list splits into a name ending in "Movie" and one starting with "
    // Act 1"; with "Movie]" it ends right after "Movie". Neither is the path of the stream.
    for (const char* title : {"Movie, Act 1", "Movie]", "[Movie] 2"}) {
        source.Settings().Title = title;
        EXPECT_EQ(Start(), expected) << title;
        // The demultiplexer's output is there, so the missing index comes from how the indexer
        // reads its argument and not from the stage before.
        EXPECT_TRUE(fs::exists(In(Work(), "ProjectXOut.m2v"))) << title;
    }
}

// ProjectX stops at once without its settings file: a run makes it empty where the line names
// it, and leaves one that is there as it is.
TEST_F(ConversionWithToolsTest, ProjectXGetsItsSettingsFileBesideTheJar) {
    const std::string settings = In(temp / "px", "X.ini");
    EXPECT_EQ(Start().ending, RunOutcome::Ending::Finished);
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_EQ(ReadBytes(settings), "");

    // Any content will do, as long as it is not empty: the check is that the next run neither
    // empties nor rewrites the file.
    testing::WriteBytes(settings, "ExternPanel.renameVideo=1\r\n");
    EXPECT_EQ(Start().ending, RunOutcome::Ending::Finished);
    EXPECT_EQ(ReadBytes(settings), "ExternPanel.renameVideo=1\r\n");

    // Only a run of the demultiplexer needs it.
    fs::remove(settings);
    // The file was removed just above, so its absence after each of the next two runs shows that
    // neither a run without demultiplexing nor a simulated one creates it.
    source.Settings().RunDemultiplexing = 0;
    Start();
    EXPECT_FALSE(fs::exists(settings));
    source.Settings().RunDemultiplexing = 1;
    source.Settings().Simulate = 1;
    Start();
    EXPECT_FALSE(fs::exists(settings));
}

// Whatever the audio choice, the compressor opens every file that the script names: the
// plug-ins it loads and the streams under the names the demultiplexer gave them.
TEST_F(ConversionWithToolsTest, EveryAudioChoiceOpensFilesTheDemultiplexerWrote) {
    standins::Control(virtualDub, "sources=read\n");
    JobSettings& job = source.Settings();
    job.DGDecodePath = temp / "DGDecode.dll";
    testing::WriteBytes(job.DGDecodePath, "plug-in");
    job.MpaSourcePath = temp / "no mpasource.dll"; // needed for MP2 alone
    // Pairs the audio setting with the streams that the demultiplexer is told to write. AC3_3
    // comes twice, the second time with an MP2 stream ahead of the three AC3 streams, which must
    // not put the script off the AC3 names.
    const std::pair<AudioType, const char*> cases[] = {
        {AudioType::AC3, "ac3"},
        {AudioType::AC3_2, "ac3 ac3"},
        {AudioType::AC3_3, "ac3 ac3 ac3"},
        {AudioType::AC3_3, "mp2 ac3 ac3 ac3"},
    };
    for (const auto& [audio, streams] : cases) {
        // Streams left by the case before could stand in for ones that this case failed to write,
        // so each case starts without a work folder.
        fs::remove_all(In(temp / "out", "Movie"));
        job.Audio = audio;
        standins::Control(java, std::string("audio=") + streams + "\n");
        EXPECT_EQ(Start().ending, RunOutcome::Ending::Finished) << streams;
    }
    // The two MPA runs differ only in whether the plug-in file exists, which ties the first one's
    // failure to that file.
    job.Audio = AudioType::MPA;
    standins::Control(java, "audio=mp2\n");
    EXPECT_EQ(Start().ending, RunOutcome::Ending::WentWrong); // the missing plug-in
    testing::WriteBytes(job.MpaSourcePath, "plug-in");
    EXPECT_EQ(Start().ending, RunOutcome::Ending::Finished);
}

TEST_F(ConversionWithToolsTest, AnMpvOrAnMpeg1StreamGoesToTheIndexer) {
    for (const char* video : {"mpv", "m1v"}) {
        // Without this the mpv stream of the first round would still lie beside the m1v stream of
        // the second, and the indexer could be given the wrong one.
        fs::remove_all(In(temp / "out", "Movie"));
        standins::Control(java, std::string("video=") + video + "\n");
        EXPECT_EQ(Start().ending, RunOutcome::Ending::Finished) << video;
        EXPECT_EQ(standins::Calls(dgIndex).back()[0],
                  "-IF=[" + In(Work(), std::string("ProjectXOut.") + video) + "]");
    }
}

TEST_F(ConversionWithToolsTest, OnlyCompressionReusesAnEarlierRunsOutput) {
    Start();
    // Removing the first run's AVI makes the last check count: the file can only be there again if
    // the second run wrote it.
    fs::remove(In(Work(), "Movie.avi"));
    JobSettings& job = source.Settings();
    job.RunDemultiplexing = job.RunReindexing = 0;
    Start();
    // Java and the indexer stay at the one call from the first run, while the compressor has been
    // called in both.
    EXPECT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_EQ(standins::Calls(dgIndex).size(), 1u);
    EXPECT_EQ(standins::Calls(virtualDub).size(), 2u);
    EXPECT_TRUE(fs::exists(In(Work(), "Movie.avi")));
}

TEST_F(ConversionWithToolsTest, AFailingToolDoesNotStopTheLaterStages) {
    for (const char* behaviour : {"behaviour=crash\n", "behaviour=fail\n"}) {
        standins::Control(java, behaviour);
        Start();
        // Shows that the failure took effect and left no video stream; the indexer and the
        // compressor are started all the same.
        EXPECT_FALSE(fs::exists(In(Work(), "ProjectXOut.m2v"))) << behaviour;
        EXPECT_FALSE(standins::Calls(dgIndex).empty()) << behaviour;
        EXPECT_FALSE(standins::Calls(virtualDub).empty()) << behaviour;
        EXPECT_FALSE(ReadBytes(In(Work(), "CommandLines.txt")).empty()) << behaviour;
    }
}

TEST_F(ConversionWithToolsTest, AMissingToolIsPassedOver) {
    // No file has this name, so the tool cannot even be started, unlike the crash and the failure
    // in the test above; the compressor must still get its one call.
    source.Settings().JavaPath = temp / "no-java";
    Start();
    EXPECT_EQ(standins::Calls(virtualDub).size(), 1u);
}

TEST_F(ConversionWithToolsTest, NoShellEverSeesTheTitle) {
    // A shell would have created its files in the current folder.
    struct InFolder {
        // Initialised before the constructor's body runs, so it holds the folder from before the
        // change. The destructor goes back there also when an ASSERT leaves the test early, and
        // before the fixture's temporary folder is destroyed.
        fs::path previous = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(previous); }
    } inTemp(temp.Path());
    // Three ways to make a shell run a command, namely $( ), backquotes and the separators ; and
    // &, with a file name for each touch so that a failure tells which one ran.
    source.Settings().Title = "$(touch pwned); x `touch pwned2` & touch pwned3";
    Start();
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    EXPECT_FALSE(fs::exists(temp / "pwned2"));
    EXPECT_FALSE(fs::exists(temp / "pwned3"));
    ASSERT_EQ(standins::Calls(java).size(), 1u);
    // Index 3 follows "-jar", the jar's path and "-out".
    EXPECT_EQ(standins::Calls(java)[0][3], Work()); // one argument, title and all
    EXPECT_TRUE(fs::exists(In(Work(), source.Settings().Title + ".avi")));
}

using Ending = RunOutcome::Ending;

// One row of the table below: a name for messages, a step that prepares the fixture, and the
// outcome that the run after it must tell.
struct OutcomeCase {
    const char* what;
    std::function<void(ConversionWithToolsTest&)> arrange;
    RunOutcome outcome;
};

// GoogleTest finds this by its name and argument type and prints the case's description instead of
// the raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.what;
}

class RunOutcomeTest : public ConversionWithToolsTest,
                       public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RunOutcomeTest, TellsHowTheRunEnded) {
    testing::ScriptedBox box; // Abort to every failure
    GetParam().arrange(*this);
    // The arranging step may have called Start() already; its four stages would otherwise stand
    // before those of the run under test.
    stages.clear();
    EXPECT_EQ(Start(), GetParam().outcome) << GetParam().what;
    // An aborted run may stop before the later stages, so its list is not checked. In every other
    // case all four are announced in order, even when the run is simulated or some stages are
    // turned off.
    if (GetParam().outcome.ending != Ending::Aborted) {
        EXPECT_THAT(stages,
                    ::testing::ElementsAre(Stage::Demultiplexing, Stage::Indexing,
                                           Stage::WritingScriptAndJobList, Stage::Compressing));
    }
}

// A failure raised while the box is shown passes on to the caller of the run, which still
// tells how it ended, so that the caption does not stay on its last stage.
TEST_F(ConversionWithToolsTest, AFailureInTheBoxStillEndsTheRun) {
    testing::ScriptedBox box({testing::ScriptedBox::kFailInBox});
    // The missing output folder is what brings up the error box, in which the scripted failure is
    // then raised.
    source.Settings().OutputFolder = temp / "missing";
    // Start() does not return here, so the outcome is read from the member that the callback
    // filled.
    EXPECT_THROW(Start(), Failure);
    EXPECT_EQ(outcome, (RunOutcome{Ending::FailedInErrorBox, {}}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunOutcomeTest,
    ::testing::Values(
        OutcomeCase{"every stage fine", [](auto&) {}, {Ending::Finished, {}}},
        OutcomeCase{"simulated",
                    [](auto& run) { run.source.Settings().Simulate = 1; },
                    {Ending::Simulated, {}}},
        OutcomeCase{
            "the indexer missing",
            [](auto& run) { run.source.Settings().DGIndexPath = run.temp / "no-DGIndex.exe"; },
            {Ending::WentWrong, "DGIndex could not be started"}},
        OutcomeCase{"the compressor writing no AVI",
                    [](auto& run) { standins::Control(run.virtualDub, "behaviour=fail\n"); },
                    {Ending::WentWrong, "no Movie.avi after compression"}},
        OutcomeCase{"the indexer leaving its index unfinished",
                    [](auto& run) { standins::Control(run.dgIndex, "finished=no\n"); },
                    {Ending::WentWrong, "the indexer did not finish DGIndexOut.d2v"}},
        OutcomeCase{"the compressor failing with exit code 0",
                    [](auto& run) { standins::Control(run.virtualDub, "job=fail\n"); },
                    {Ending::WentWrong, "compression failed: Out of disk space."}},
        OutcomeCase{"the compressor compressing the frame server's error clip",
                    [](auto& run) { standins::Control(run.virtualDub, "clip=error\n"); },
                    {Ending::WentWrong,
                     "Movie.avi holds 240 frames at 24 fps, not the title's 100 frames at 25 fps"}},
        OutcomeCase{"the compressor making the title less its cut",
                    [](auto& run) {
                        // The AVI is compared with the length of the title less its cut; a
                        // comparison with the full 100 frames would report this good run as wrong.
                        run.source.Settings().StartOffset = "10";
                        run.source.Settings().StopOffset = "15";
                    },
                    {Ending::Finished, {}}},
        OutcomeCase{"the demultiplexer finding no stream it knows, and the indexer after it",
                    [](auto& run) { standins::Control(run.java, "video=\n"); },
                    {Ending::WentWrong, "no ProjectXOut.m2v, ProjectXOut.mpv or ProjectXOut.m1v "
                                        "after demultiplexing"}},
        OutcomeCase{"the demultiplexer ending with exit code 1, as without its -ini file",
                    [](auto& run) { standins::Control(run.java, "behaviour=fail\n"); },
                    {Ending::WentWrong, "ProjectX stopped: its -ini file was not found"}},
        OutcomeCase{"the demultiplexer with nothing to process",
                    [](auto& run) { standins::Control(run.java, "projectx=nothing\n"); },
                    {Ending::WentWrong, "ProjectX found nothing to process"}},
        OutcomeCase{"an index left by an earlier run, the indexer failing now",
                    [](auto& run) {
                        // A complete first run leaves a good index behind, which the failing
                        // second run must not take for its own.
                        run.Start();
                        // Moved back an hour so that the index is clearly older than the second
                        // run, however coarse the file system's times are.
                        fs::last_write_time(In(run.Work(), "DGIndexOut.d2v"),
                                            fs::file_time_type::clock::now() -
                                                std::chrono::hours(1));
                        // Set only now, since the first run needed an indexer that works.
                        standins::Control(run.dgIndex, "behaviour=fail\n");
                    },
                    {Ending::WentWrong, "no DGIndexOut.d2v after indexing"}},
        OutcomeCase{"only compression, on an earlier run's output",
                    [](auto& run) {
                        // Leaves the streams and the index that the run under test needs. With
                        // indexing turned off an earlier index is accepted, in contrast to the
                        // case above.
                        run.Start();
                        run.source.Settings().RunDemultiplexing = 0;
                        run.source.Settings().RunReindexing = 0;
                    },
                    {Ending::Finished, {}}},
        OutcomeCase{"Abort at the work folder",
                    [](auto& run) { run.source.Settings().OutputFolder = run.temp / "missing"; },
                    {Ending::Aborted, {}}},
        OutcomeCase{
            "Abort writing the job list, inside WriteFile",
            [](auto& run) { run.source.Settings().VirtualDubFolder = run.temp / "missing"; },
            {Ending::Aborted, {}}}));

} // namespace
} // namespace kestrova
