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
        java = standins::Install(standins::kJava, temp.Path(), "java");
        dgIndex = standins::Install(standins::kDGIndex, temp.Path(), "DGIndex.exe");
        virtualDub = standins::Install(standins::kVirtualDub, temp.Path() / "vd", "VirtualDub.exe");
        JobSettings& job = source.Settings();
        job.Title = "Movie";
        job.VOBFolder = temp / "dvd";
        job.VOBSelection = "VTS_01_1.VOB;VTS_01_2.VOB";
        job.OutputFolder = temp / "out";
        job.JavaPath = java;
        job.ProjectXPath = In(temp / "px", "ProjectX.jar");
        job.DGIndexPath = dgIndex;
        job.VirtualDubFolder = temp / "vd";
        job.ARInput = job.AROutput = "1";
        job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 1;
    }

    std::string Work() const {
        return platform::ShortPath(In(temp / "out", source.Read(&JobSettings::Title)));
    }

    // Runs the conversion; how it ended.
    RunOutcome Start() {
        outcome = {RunOutcome::Ending::WentWrong, "the run told no outcome"};
        Conversion conversion(source, {[](const std::string& line, int32_t timeout) {
                                           return ExecCmd(line, timeout, [] {});
                                       },
                                       [](EndAction) { FAIL() << "no end action was asked for"; },
                                       [this](Stage stage) { stages.push_back(stage); },
                                       [&](const RunOutcome& ended) { outcome = ended; }});
        conversion.Run();
        return outcome;
    }

    TempFolder temp;
    FixedJobSource source{JobSettings{}};
    std::string java, dgIndex, virtualDub;
    std::vector<Stage> stages;
    RunOutcome outcome; // as the last run told it
};

TEST_F(ConversionWithToolsTest, EveryStageRunsOnTheOutputOfTheOneBefore) {
    Start();
    const std::string work = Work();
    ASSERT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_EQ(standins::Calls(java)[0],
              (std::vector<std::string>{
                  "-jar", In(temp / "px", "ProjectX.jar"), "-out", work, "-name", "ProjectXOut",
                  "-log", "-ini", In(temp / "px", "X.ini"), "-demux",
                  In(temp / "dvd", "VTS_01_1.VOB"), In(temp / "dvd", "VTS_01_2.VOB")}));
    ASSERT_EQ(standins::Calls(dgIndex).size(), 1u);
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
        const std::string output = In(temp.Path().string(), c.outputFolder);
        fs::create_directory(testing::Utf8Path(output));
        source.Settings().OutputFolder = output;
        source.Settings().Title = c.title;
        Start();
        const std::string work = platform::ShortPath(In(output, c.title));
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

TEST_F(ConversionWithToolsTest, AnMpvStreamGoesToTheIndexer) {
    standins::Control(java, "video=mpv\n");
    Start();
    ASSERT_EQ(standins::Calls(dgIndex).size(), 1u);
    EXPECT_EQ(standins::Calls(dgIndex)[0][0], "-IF=[" + In(Work(), "ProjectXOut.mpv") + "]");
}

TEST_F(ConversionWithToolsTest, OnlyCompressionReusesAnEarlierRunsOutput) {
    Start();
    fs::remove(In(Work(), "Movie.avi"));
    JobSettings& job = source.Settings();
    job.RunDemultiplexing = job.RunReindexing = 0;
    Start();
    EXPECT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_EQ(standins::Calls(dgIndex).size(), 1u);
    EXPECT_EQ(standins::Calls(virtualDub).size(), 2u);
    EXPECT_TRUE(fs::exists(In(Work(), "Movie.avi")));
}

TEST_F(ConversionWithToolsTest, AFailingToolDoesNotStopTheLaterStages) {
    for (const char* behaviour : {"behaviour=crash\n", "behaviour=fail\n"}) {
        standins::Control(java, behaviour);
        Start();
        EXPECT_FALSE(fs::exists(In(Work(), "ProjectXOut.m2v"))) << behaviour;
        EXPECT_FALSE(standins::Calls(dgIndex).empty()) << behaviour;
        EXPECT_FALSE(standins::Calls(virtualDub).empty()) << behaviour;
        EXPECT_FALSE(ReadBytes(In(Work(), "CommandLines.txt")).empty()) << behaviour;
    }
}

TEST_F(ConversionWithToolsTest, AMissingToolIsPassedOver) {
    source.Settings().JavaPath = temp / "no-java";
    Start();
    EXPECT_EQ(standins::Calls(virtualDub).size(), 1u);
}

TEST_F(ConversionWithToolsTest, NoShellEverSeesTheTitle) {
    // A shell would have created its files in the current folder.
    struct InFolder {
        fs::path previous = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(previous); }
    } inTemp(temp.Path());
    source.Settings().Title = "$(touch pwned); x `touch pwned2` & touch pwned3";
    Start();
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    EXPECT_FALSE(fs::exists(temp / "pwned2"));
    EXPECT_FALSE(fs::exists(temp / "pwned3"));
    ASSERT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_EQ(standins::Calls(java)[0][3], Work()); // one argument, title and all
    EXPECT_TRUE(fs::exists(In(Work(), source.Settings().Title + ".avi")));
}

using Ending = RunOutcome::Ending;

struct OutcomeCase {
    const char* what;
    std::function<void(ConversionWithToolsTest&)> arrange;
    RunOutcome outcome;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.what;
}

class RunOutcomeTest : public ConversionWithToolsTest,
                       public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RunOutcomeTest, TellsHowTheRunEnded) {
    testing::ScriptedBox box; // Abort to every failure
    GetParam().arrange(*this);
    stages.clear();
    EXPECT_EQ(Start(), GetParam().outcome) << GetParam().what;
    if (GetParam().outcome.ending != Ending::Stopped) {
        EXPECT_THAT(stages,
                    ::testing::ElementsAre(Stage::Demultiplexing, Stage::Indexing,
                                           Stage::WritingScriptAndJobList, Stage::Compressing));
    }
}

// A failure raised while the box is shown passes on to the caller of the run, which still
// tells how it ended, so that the caption does not stay on its last stage.
TEST_F(ConversionWithToolsTest, AFailureInTheBoxStillEndsTheRun) {
    testing::ScriptedBox box({testing::ScriptedBox::kFailInBox});
    source.Settings().OutputFolder = temp / "missing";
    EXPECT_THROW(Start(), Failure);
    EXPECT_EQ(outcome, (RunOutcome{Ending::Stopped, {}}));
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
        OutcomeCase{"the demultiplexer failing, and the indexer after it",
                    [](auto& run) { standins::Control(run.java, "behaviour=fail\n"); },
                    {Ending::WentWrong, "no ProjectXOut.m2v or ProjectXOut.mpv after "
                                        "demultiplexing"}},
        OutcomeCase{"an index left by an earlier run, the indexer failing now",
                    [](auto& run) {
                        run.Start();
                        fs::last_write_time(In(run.Work(), "DGIndexOut.d2v"),
                                            fs::file_time_type::clock::now() -
                                                std::chrono::hours(1));
                        standins::Control(run.dgIndex, "behaviour=fail\n");
                    },
                    {Ending::WentWrong, "no DGIndexOut.d2v after indexing"}},
        OutcomeCase{"only compression, on an earlier run's output",
                    [](auto& run) {
                        run.Start();
                        run.source.Settings().RunDemultiplexing = 0;
                        run.source.Settings().RunReindexing = 0;
                    },
                    {Ending::Finished, {}}},
        OutcomeCase{"Abort at the work folder",
                    [](auto& run) { run.source.Settings().OutputFolder = run.temp / "missing"; },
                    {Ending::Stopped, {}}}));

} // namespace
} // namespace kestrova
