// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/conversion.h"

#include "common/native_path.h"
#include "common/scripted_box.h"
#include "common/special_files.h"
#include "common/temp_folder.h"
#include "pipeline/job_text.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using AutoErrorHandler::Abort;
using AutoErrorHandler::Ignore;
using testing::In;
using testing::ReadBytes;
using testing::ScriptedBox;
using testing::TempFolder;
namespace fs = std::filesystem;

// A job in a temporary folder, with a configuration holding both placeholders, and a runner
// that records what would have been started instead of starting it.
class ConversionTest : public ::testing::Test {
protected:
    // The folder for the VOB files is named below but not created. Runs therefore know nothing
    // about the video and use a 720 x 576 frame with 40 ms per frame, unless a test puts a VOB
    // file there. The program paths need not exist, because the runner only records its lines.
    ConversionTest() {
        fs::create_directories(temp.Path() / "out");
        fs::create_directories(temp.Path() / "vd");
        fs::create_directories(temp.Path() / "px"); // where ProjectX keeps its settings file
        testing::WriteBytes(temp / "config.vcf",
                            "SetClipping(10,10,10,10);\r\nConfig(720,576,0);\r\n");
        JobSettings& job = source.Settings();
        job.Title = "Movie";
        job.VOBFolder = temp / "dvd";
        job.VOBSelection = "VTS_01_1.VOB;VTS_01_2.VOB";
        job.OutputFolder = temp / "out";
        job.JavaPath = "/usr/bin/java";
        job.ProjectXPath = In(temp / "px", "ProjectX.jar");
        job.DGIndexPath = "/opt/dg/DGIndex.exe";
        job.DGDecodePath = "/opt/avs/DGDecode.dll";
        job.MpaSourcePath = "/opt/avs/mpasource.dll";
        job.VirtualDubFolder = temp / "vd";
        job.VirtualDubConfiguration = temp / "config.vcf";
        // Ten frames of 40 ms each give the 400 in the expected SetRange(400,0).
        job.StartOffset = "10";
        // Two side margins of 8 make the width 704. With no top or bottom margin and an aspect of
        // 1:1 the height stays 576.
        job.CropLeft = job.CropRight = "8";
        job.CropTop = job.CropBottom = "0";
        job.ARInput = job.AROutput = "1";
    }

    // This is a reference to the settings the conversion reads from, so a change made in a hook is
    // visible to the steps that follow in the same run.
    JobSettings& Job() { return source.Settings(); }
    // The path is given in the form the tools receive, which is what the written files contain.
    // The title is fixed to "Movie", so a test that renames the job in the middle of a run still
    // looks in the folder the run began with.
    std::string Work() const { return platform::PathForTools(In(temp / "out", "Movie")); }
    std::string WorkFile(const std::string& name) const { return ReadBytes(In(Work(), name)); }
    std::string JobList() const { return ReadBytes(temp / "vd/VirtualDub.jobs"); }

    // Each call builds a new Conversion over the same source and temporary folder. The recorded
    // lines and end actions are not cleared, so a test that starts several runs must clear them or
    // count across runs.
    void Start() {
        Conversion conversion(
            source, {[this](const std::string& line, int32_t timeout, const ToolChannel&) {
                         // No tool may be given a timeout other than -1, whichever stage starts
                         // it.
                         EXPECT_EQ(timeout, -1);
                         // The line is recorded before the hook runs, so the hook already counts
                         // its own tool as started. What the hook does then happens, for the
                         // conversion, while that tool is running.
                         started.push_back(line);
                         if (duringTool)
                             duringTool(line);
                         return true;
                     },
                     [this](EndAction action) { endActions.push_back(action); },
                     [this](Stage stage) {
                         if (stageBegins)
                             stageBegins(stage);
                     },
                     nullptr, nullptr, nullptr});
        // The pointer lets hooks call back into the running conversion. It is reset afterwards
        // because the object ends with this function.
        current = &conversion;
        conversion.Run();
        current = nullptr;
    }

    TempFolder temp;
    FixedJobSource source{JobSettings{}};
    std::vector<std::string> started;
    std::vector<EndAction> endActions;
    std::function<void(const std::string&)> duringTool;
    std::function<void(Stage)> stageBegins;
    Conversion* current = nullptr;
};

// Simulation wins over the three stage switches: no tool starts, yet the command lines, the script
// and the job list are all written.
TEST_F(ConversionTest, SimulatedRunWritesTheThreeFilesAndStartsNothing) {
    Job().Simulate = 1;
    Job().RunDemultiplexing = Job().RunReindexing = Job().RunCompression = 1;
    Start();
    EXPECT_TRUE(started.empty());
    const std::string work = Work();
    // The lines stand in the order the stages run. The indexer's line names the .m2v because no
    // stream exists in the work folder, which makes it the fallback.
    EXPECT_EQ(WorkFile("CommandLines.txt"),
              "\"/usr/bin/java\" -jar \"" + In(temp / "px", "ProjectX.jar") + "\" -out \"" + work +
                  "\" -name ProjectXOut -log -ini \"" + In(temp / "px", "X.ini") + "\" -demux  \"" +
                  In(temp / "dvd", "VTS_01_1.VOB") + "\" \"" + In(temp / "dvd", "VTS_01_2.VOB") +
                  "\"\r\n"
                  "\"/opt/dg/DGIndex.exe\" -IF=[" +
                  In(work, "ProjectXOut.m2v") + "] -OM=0 -OF=[" + In(work, "DGIndexOut") +
                  "] -EXIT -HIDE\r\n"
                  "\"" +
                  In(temp / "vd", "VirtualDub.exe") + "\" /x /r\r\n");
    // The first 32 characters stop just short of the end of the plugin's file name, so only the
    // opening of the script is fixed here.
    EXPECT_EQ(WorkFile("virtualdub.avs").substr(0, 32), "LoadPlugin(\"/opt/avs/DGDecode.dl");
    // One search over the adjoining lines proves that the patched configuration is followed
    // directly by the range, with nothing in between.
    EXPECT_NE(JobList().find("SetClipping(8,0,8,0);\r\nConfig(704,576,0);\r\n"
                             "VirtualDub.video.SetRange(400,0);"),
              std::string::npos);
    // The path inside the SaveAVI call has its backslashes doubled, because it is a string literal
    // in the job's script.
    EXPECT_NE(JobList().find("VirtualDub.SaveAVI(\"" + DoubledBackslashes(In(work, "Movie.avi")) +
                             "\");"),
              std::string::npos);
}

// A switch counts as on for each value other than 0, so the third state of a check box, 2, behaves
// like 1. That holds for Simulate as well, where it keeps the tools from starting.
TEST_F(ConversionTest, StagesRunUnderTheirSwitches) {
    struct Case {
        const char* name;
        CheckValue simulate, demux, reindex, compress;
        std::vector<std::string> programs; // the first token of each started line
    };
    const std::string vd = "\"" + In(temp / "vd", "VirtualDub.exe") + "\"";
    const Case cases[] = {
        {"every switch off", 0, 0, 0, 0, {}},
        {"every switch on", 0, 1, 1, 1, {"\"/usr/bin/java\"", "\"/opt/dg/DGIndex.exe\"", vd}},
        {"only compression", 0, 0, 0, 1, {vd}},
        {"greyed simulate counts as on", 2, 1, 1, 1, {}},
        {"greyed switch counts as on", 0, 2, 0, 0, {"\"/usr/bin/java\""}},
    };
    for (const auto& c : cases) {
        // Lines of the case before would otherwise be counted again.
        started.clear();
        Job().Simulate = c.simulate;
        Job().RunDemultiplexing = c.demux;
        Job().RunReindexing = c.reindex;
        Job().RunCompression = c.compress;
        Start();
        std::vector<std::string> programs;
        // Cutting at the first blank leaves the quoted program, provided that its path holds no
        // blank.
        for (const auto& line : started)
            programs.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(programs, c.programs) << c.name;
        // The command lines are written whichever stages are switched on, even when none is.
        EXPECT_FALSE(WorkFile("CommandLines.txt").empty()) << c.name;
    }
}

TEST_F(ConversionTest, TheIndexerTakesTheStreamTheDemultiplexerLeft) {
    Job().RunDemultiplexing = Job().RunReindexing = 1;
    // The hook runs for both tools, so the name is checked to leave the stream behind only when
    // the demultiplexer runs. The indexer's line must be built after that point, or it would name
    // the .m2v fallback.
    duringTool = [this](const std::string& line) {
        if (line.find("java") != std::string::npos)
            testing::WriteBytes(In(Work(), "ProjectXOut.mpv"), "");
    };
    Start();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NE(started[1].find("-IF=[" + In(Work(), "ProjectXOut.mpv") + "]"), std::string::npos);

    // An .mpv from an earlier run counts in a simulated run too; a folder of that name does not.
    fs::remove(In(Work(), "ProjectXOut.mpv"));
    fs::create_directory(In(Work(), "ProjectXOut.mpv"));
    Job().Simulate = 1;
    Start();
    // With only a folder under the .mpv name, no stream is found and the fallback is taken.
    EXPECT_NE(WorkFile("CommandLines.txt").find("ProjectXOut.m2v]"), std::string::npos);

    // MPEG-1 video, which the demultiplexer names .m1v, when there is no other stream.
    testing::WriteBytes(In(Work(), "ProjectXOut.m1v"), "");
    // The folder named .mpv is still there and is passed over again, so the choice reaches the
    // .m1v file.
    Start();
    EXPECT_NE(WorkFile("CommandLines.txt").find("ProjectXOut.m1v]"), std::string::npos);
}

// A later track is opened by its numbered name, such as -02, when that file exists, and otherwise
// by the name with an index in brackets. The index is one less than the track number: track 3
// falls back to [2]. A file of another track does not count, and the first track keeps its plain
// name throughout.
TEST_F(ConversionTest, TheScriptOpensTheAudioTrackByTheNameTheDemultiplexerGaveIt) {
    struct Case {
        AudioType audio;
        const char* written; // by the demultiplexer, or nothing
        const char* opened;
    };
    const Case cases[] = {
        {AudioType::AC3_2, "ProjectXOut-02.ac3", "ProjectXOut-02.ac3"},
        {AudioType::AC3_3, "ProjectXOut-03.ac3", "ProjectXOut-03.ac3"},
        {AudioType::AC3_2, nullptr, "ProjectXOut[1].ac3"},
        {AudioType::AC3_3, "ProjectXOut-02.ac3", "ProjectXOut[2].ac3"},
        {AudioType::AC3, "ProjectXOut-02.ac3", "ProjectXOut.ac3"},
    };
    Job().Simulate = 1;
    for (const auto& c : cases) {
        Job().Audio = c.audio;
        // Each case needs an empty work folder, or the file written for an earlier case would be
        // found. The folder is created again at once because the track is put there before the
        // run.
        fs::remove_all(In(temp / "out", "Movie"));
        fs::create_directory(In(temp / "out", "Movie"));
        if (c.written != nullptr)
            testing::WriteBytes(In(Work(), c.written), "");
        Start();
        // The search text ends with the file name and no closing quote, so it leaves open what
        // follows the name in the script.
        EXPECT_NE(WorkFile("virtualdub.avs").find("DirectShowSource(\"" + In(Work(), c.opened)),
                  std::string::npos)
            << c.opened;
    }
}

// Equal settings must give equal bytes. A run that appended to its files instead of replacing them
// would double their content.
TEST_F(ConversionTest, ASecondRunReplacesEveryFile) {
    Start();
    const std::string script = WorkFile("virtualdub.avs"), job = JobList(),
                      lines = WorkFile("CommandLines.txt");
    Start();
    EXPECT_EQ(WorkFile("virtualdub.avs"), script);
    EXPECT_EQ(JobList(), job);
    EXPECT_EQ(WorkFile("CommandLines.txt"), lines);
}

// The settings are read when a step needs them and not copied at the start. An offset of 25 set
// during the first tool becomes 25 * 40 = 1000 in the job list, and the audio type and the end
// action follow in the same way.
TEST_F(ConversionTest, ValuesChangedWhileAToolRunsAreTakenByLaterSteps) {
    Job().RunDemultiplexing = 1;
    duringTool = [this](const std::string&) {
        Job().StartOffset = "25";
        Job().Audio = AudioType::Wav;
        Job().AtEnd = EndAction::Hibernate;
    };
    Start();
    EXPECT_NE(JobList().find("SetRange(1000,0)"), std::string::npos);
    EXPECT_NE(WorkFile("virtualdub.avs").find("WAVSource"), std::string::npos);
    EXPECT_EQ(endActions, std::vector<EndAction>{EndAction::Hibernate});
}

// The two folders are fixed when the run begins, so all files of a run land together, while the
// switches and the title are read again later.
TEST_F(ConversionTest, FoldersAreTakenOnceAtTheStartAndSwitchesAtEachStage) {
    Job().RunDemultiplexing = Job().RunReindexing = Job().RunCompression = 1;
    // The other folder has to exist: a write that went there by mistake would then succeed and
    // show up in the check that it is empty.
    fs::create_directories(temp.Path() / "other");
    duringTool = [this](const std::string&) {
        Job().OutputFolder = temp / "other";
        Job().VirtualDubFolder = temp / "other";
        Job().Title = "Renamed";
        Job().Simulate = 1;
    };
    Start();
    EXPECT_EQ(started.size(), 1u); // simulation switched on during the first tool
    // Work() still names the folder under the first title and output folder, although both
    // settings have changed by now.
    EXPECT_TRUE(fs::exists(In(Work(), "CommandLines.txt")));
    EXPECT_TRUE(fs::exists(temp / "vd/VirtualDub.jobs"));
    EXPECT_TRUE(fs::is_empty(temp / "other"));
    // The AVI is named after the title as it reads when the job list is written.
    EXPECT_NE(JobList().find("// $output \"" + In(Work(), "Renamed.avi") + "\""),
              std::string::npos);
}

// With no title there is no subfolder, and the AVI's name is the extension alone.
TEST_F(ConversionTest, AnEmptyTitleMakesTheOutputFolderTheWorkFolder) {
    Job().Title = "";
    Start();
    // Work() cannot be used here, as it appends "Movie".
    const std::string out = platform::PathForTools(temp / "out");
    EXPECT_NE(ReadBytes(In(out, "CommandLines.txt")).find(" -out \"" + out + "\" -name"),
              std::string::npos);
    EXPECT_NE(
        JobList().find("VirtualDub.SaveAVI(\"" + DoubledBackslashes(In(out, ".avi")) + "\");"),
        std::string::npos);
}

// The nested call must return at once. If it began a run of its own, that run would start tools,
// whose hook would start further runs.
TEST_F(ConversionTest, AStartDuringARunDoesNothing) {
    Job().RunDemultiplexing = Job().RunCompression = 1;
    int nested = 0;
    duringTool = [&](const std::string&) {
        ++nested;
        current->Run();
    };
    Start();
    // One nested call for each of the two tools shows that the outer run went on after the first.
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(started.size(), 2u);
}

// The stop takes effect when the running tool has returned. Nothing later happens: no further
// tool, no script, no command lines and no end action.
TEST_F(ConversionTest, AStoppedRunEndsOnceItsToolHasEnded) {
    Job().RunDemultiplexing = Job().RunReindexing = Job().RunCompression = 1;
    Job().AtEnd = EndAction::Suspend;
    duringTool = [&](const std::string&) { current->StopAfterRunningTool(); };
    Start();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(fs::exists(In(Work(), "virtualdub.avs")));
    EXPECT_FALSE(fs::exists(In(Work(), "CommandLines.txt")));
    EXPECT_TRUE(endActions.empty());

    // The next run is a whole one again.
    duringTool = nullptr;
    Start();
    // The list was not cleared: one line from the stopped run and three from the whole one.
    EXPECT_EQ(started.size(), 4u);
    EXPECT_EQ(endActions.size(), 1u);
}

// A stop that comes while no tool runs, as while Wine is asked for the next tool's names,
// starts no tool after it.
TEST_F(ConversionTest, AStopWhileAStageIsPreparedStartsNoToolAfterIt) {
    Job().RunDemultiplexing = Job().RunReindexing = Job().RunCompression = 1;
    Job().AtEnd = EndAction::Suspend;
    // A stop as indexing begins leaves only the demultiplexer's line, and one as compressing
    // begins leaves two. The stop must be looked at again between the stage callback and the start
    // of the tool.
    for (const Stage stopAt : {Stage::Indexing, Stage::Compressing}) {
        started.clear();
        // This callback comes before the stage's tool is started, which is the moment the test
        // needs.
        stageBegins = [&](Stage stage) {
            if (stage == stopAt)
                current->StopAfterRunningTool();
        };
        Start();
        EXPECT_EQ(started.size(), stopAt == Stage::Indexing ? 1u : 2u);
        EXPECT_FALSE(fs::exists(In(Work(), "CommandLines.txt")));
        // The end actions are not cleared between the passes, so this also covers the passes
        // before.
        EXPECT_TRUE(endActions.empty());
    }
}

TEST_F(ConversionTest, StopAfterRunningToolOutsideARunChangesNothing) {
    // The conversion is built here because Start() creates and runs it in one step and leaves no
    // moment in between. The callbacks after the first two may be null.
    Conversion conversion(source,
                          {[](const std::string&, int32_t, const ToolChannel&) { return true; },
                           [](EndAction) {}, nullptr, nullptr, nullptr, nullptr});
    // A stop asked for while nothing runs is not remembered, so the run below reaches its last
    // file.
    conversion.StopAfterRunningTool();
    conversion.Run();
    EXPECT_TRUE(fs::exists(In(Work(), "CommandLines.txt")));
}

// Only a run that is not simulated puts the machine to sleep: simulation is read as the run
// ends, so switching it on while a tool runs keeps the machine awake too.
TEST_F(ConversionTest, OnlyARunThatIsNotSimulatedCarriesOutTheEndAction) {
    // An empty expected list means that the callback is not called at all. EndAction::Nothing is
    // therefore held back by the conversion and not handed on.
    const struct {
        const char* name;
        CheckValue simulate;
        bool simulateWhileAToolRuns;
        EndAction atEnd;
        std::vector<EndAction> expected;
    } cases[] = {
        {"real, Suspend", 0, false, EndAction::Suspend, {EndAction::Suspend}},
        {"real, Hibernate", 0, false, EndAction::Hibernate, {EndAction::Hibernate}},
        {"real, Do nothing", 0, false, EndAction::Nothing, {}},
        {"simulated, Suspend", 1, false, EndAction::Suspend, {}},
        {"simulated, Hibernate", 1, false, EndAction::Hibernate, {}},
        {"greyed Simulate, Suspend", 2, false, EndAction::Suspend, {}},
        {"simulation switched on while a tool runs", 0, true, EndAction::Hibernate, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        endActions.clear();
        Job().Simulate = c.simulate;
        // One stage is needed so that a tool runs and the hook has a chance to switch simulation
        // on.
        Job().RunDemultiplexing = 1;
        Job().AtEnd = c.atEnd;
        duringTool = [&](const std::string&) {
            if (c.simulateWhileAToolRuns)
                Job().Simulate = 1;
        };
        Start();
        EXPECT_EQ(endActions, c.expected);
        // The command lines exist in each case, so a missing end action is not the result of a run
        // that broke off.
        EXPECT_TRUE(fs::exists(In(Work(), "CommandLines.txt")));
    }
}

// The empty input counts as 0 and makes the aspect step fail. Ignore leaves the height as it was
// before that step, 576 - 2 = 574, and the later steps still apply, which lowers it to 572.
TEST_F(ConversionTest, ZeroAspectInputWithIgnoreKeepsTheCroppedHeight) {
    Job().ARInput = "";
    Job().CropTop = "2";
    ScriptedBox box({Ignore});
    Job().AtEnd = EndAction::Suspend;
    Start();
    // The test must stop here if no box was shown, because the next check reads the first one.
    ASSERT_EQ(box.Shown().size(), 1u);
    // The text is compared only up to the line number, which the test leaves open.
    EXPECT_NE(box.Shown()[0].text.find("'Division by zero' (11)\r\nin module MainForm procedure "
                                       "cmdStart_Click, line "),
              std::string::npos);
    EXPECT_NE(JobList().find("Config(704,572,0)"), std::string::npos);
    // The end action shows that the run went on to its end after the ignored failure.
    EXPECT_EQ(endActions.size(), 1u);
}

// The failure falls between the script and the job list, so what exists afterwards shows how far
// the run came. Compression and an end action are switched on so that their absence proves the
// abort.
TEST_F(ConversionTest, ZeroAspectInputWithAbortEndsTheRunBeforeTheJobList) {
    Job().ARInput = "0";
    Job().RunCompression = 1;
    Job().AtEnd = EndAction::Suspend;
    ScriptedBox box({Abort});
    Start();
    EXPECT_EQ(box.Shown().size(), 1u);
    EXPECT_FALSE(fs::exists(temp / "vd/VirtualDub.jobs"));
    EXPECT_FALSE(fs::exists(In(Work(), "CommandLines.txt")));
    EXPECT_TRUE(fs::exists(In(Work(), "virtualdub.avs"))); // written before the failing step
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(endActions.empty());
}

// The parent folder is missing, so the work folder below it cannot be created. That is the run's
// first step, and Abort there must leave the disk as it was, although each stage and an end action
// are switched on.
TEST_F(ConversionTest, AbortAtTheWorkFolderWritesNothingAndRunsNothing) {
    Job().OutputFolder = temp / "missing";
    Job().Simulate = 0;
    Job().RunDemultiplexing = Job().RunReindexing = Job().RunCompression = 1;
    Job().AtEnd = EndAction::Hibernate;
    ScriptedBox box({Abort});
    Start();
    EXPECT_EQ(box.Shown().size(), 1u);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(endActions.empty());
    EXPECT_FALSE(fs::exists(temp / "vd/VirtualDub.jobs"));
    EXPECT_FALSE(fs::exists(temp / "missing"));
}

// The job list goes to the VirtualDub folder, which exists, so it can still be read although the
// work folder does not. It names the script by the long path because no short form could be had.
TEST_F(ConversionTest, IgnoreAtTheWorkFolderGoesOnWithTheLongPath) {
    Job().OutputFolder = temp / "missing";
    ScriptedBox box({Ignore, Ignore, Ignore, Ignore, Ignore, Ignore});
    Start();
    // Creating, then the short form, then each write into the missing folder fails.
    ASSERT_GE(box.Shown().size(), 2u);
    EXPECT_NE(box.Shown()[0].text.find("procedure cmdStart_Click"), std::string::npos);
    EXPECT_NE(box.Shown()[1].text.find("procedure cmdStart_Click"), std::string::npos);
    EXPECT_NE(box.Shown()[2].text.find("procedure WriteFile"), std::string::npos);
    EXPECT_NE(JobList().find("\"" + In(In(temp / "missing", "Movie"), "virtualdub.avs") + "\""),
              std::string::npos);
}

// A job list that cannot be written is reported by WriteFile. Ignore there goes on with the
// run, whose compressor still starts; Abort there ends the run, as Abort anywhere in it does:
// no tool starts, nothing more is written and no end action is taken.
TEST_F(ConversionTest, AnAbortWritingTheJobListEndsTheRun) {
    Job().VirtualDubFolder = temp / "no-vd";
    Job().RunCompression = 1;
    Job().AtEnd = EndAction::Suspend;
    for (const int32_t answer : {Ignore, Abort}) {
        // Both answers are tried in the same temporary folder. The command lines left by the pass
        // with Ignore would otherwise make the pass with Abort look as if it had gone on.
        fs::remove_all(In(temp / "out", "Movie"));
        started.clear();
        endActions.clear();
        // The first answer goes to the job list's failure, which the check on the first box
        // confirms. The second is there for a further box.
        ScriptedBox box({answer, Ignore});
        Start();
        ASSERT_GE(box.Shown().size(), 1u) << answer;
        EXPECT_NE(box.Shown()[0].text.find("procedure WriteFile"), std::string::npos) << answer;
        const bool goesOn = answer == Ignore;
        // Only compression is switched on, so a run that goes on starts exactly one tool.
        EXPECT_EQ(started.size(), goesOn ? 1u : 0u) << answer;
        EXPECT_EQ(fs::exists(In(Work(), "CommandLines.txt")), goesOn) << answer;
        EXPECT_EQ(endActions.size(), goesOn ? 1u : 0u) << answer;
    }
}

// A configuration that cannot be used is no failure: the run needs no answer from a box and leaves
// its lines out. The range then follows directly on the line before the configuration's place.
TEST_F(ConversionTest, AnEmptyOrMissingConfigurationGivesAJobListWithoutIt) {
    std::vector<std::string> configurations = {std::string(), temp / "none.vcf"};
    // Reading a pipe could block the run for good, so the kind of file has to be checked before it
    // is opened.
    for (const std::string& special : testing::NoRegularFiles(temp.Path()))
        configurations.push_back(special); // a pipe or a device is no configuration file
    for (const std::string& configuration : configurations) {
        Job().VirtualDubConfiguration = configuration;
        Start();
        EXPECT_NE(JobList().find("\",\"\",0);\r\nVirtualDub.video.SetRange(400,0);"),
                  std::string::npos);
    }
}

// The first VOB file of the title as the run finds it: the first chosen one, else the first
// title file of the folder.
TEST_F(ConversionTest, TheFrameAndTheFrameLengthComeFromTheTitlesFirstVobFile) {
    fs::create_directories(temp.Path() / "dvd");
    const auto put = [this](const char* fixture, const std::string& name) {
        // Overwriting is needed because a later step puts another video under a name already in
        // use.
        fs::copy_file(KESTROVA_VOB_FIXTURE_DIR "/" + std::string(fixture), In(temp / "dvd", name),
                      fs::copy_options::overwrite_existing);
    };
    // At 29.97 frames a second a frame lasts about 33.37 ms, so ten frames give 333.67, rounded to
    // 334. The height is 480 in place of 576.
    const std::string ntsc = "SetClipping(8,0,8,0);\r\nConfig(704,480,0);\r\n"
                             "VirtualDub.video.SetRange(334,0);";
    put("ntsc_720x480_29.97.vob", "VTS_01_1.VOB");
    Start();
    EXPECT_NE(JobList().find(ntsc), std::string::npos);

    // Without a choice: the folder's first title file, past the menu.
    put("pal_720x576_25.vob", "VTS_01_0.VOB");
    Job().VOBSelection = "";
    Start();
    EXPECT_NE(JobList().find(ntsc), std::string::npos);

    // The values read at the job list's step, after the tools have run.
    Job().VOBSelection = "VTS_01_1.VOB";
    Job().RunDemultiplexing = 1;
    // The file is replaced while the demultiplexer runs, so a value read at the start would still
    // give 334. At 23.976 frames a second ten frames last about 417 ms.
    duringTool = [&](const std::string&) { put("film_720x480_23.976.vob", "VTS_01_1.VOB"); };
    Start();
    EXPECT_NE(JobList().find("SetRange(417,0);"), std::string::npos);
}

// The values used when no file can be read are those of PAL, a height of 576 and 40 ms per frame,
// so adding a PAL file must not change a byte of the job list.
TEST_F(ConversionTest, APalVobFileGivesTheSameJobListAsOneThatTellsNothing) {
    Start(); // no VOB folder at all
    const std::string unknown = JobList();
    fs::create_directories(temp.Path() / "dvd");
    fs::copy_file(KESTROVA_VOB_FIXTURE_DIR "/pal_720x576_25.vob", In(temp / "dvd", "VTS_01_1.VOB"));
    Start();
    EXPECT_EQ(JobList(), unknown);
    // Checking the text as well keeps the comparison above from passing on two lists that are
    // equal but wrong.
    EXPECT_NE(unknown.find("Config(704,576,0);\r\nVirtualDub.video.SetRange(400,0);"),
              std::string::npos);
}

} // namespace
} // namespace kestrova
