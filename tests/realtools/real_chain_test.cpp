// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs through the real demultiplexer, the real indexer under Wine and the real AviSynth,
// on VOB files that ffmpeg makes, from the Linux program's run and from kestrova.exe under
// Wine; the compressor is Kestrova's stand-in for VirtualDub over the real AviSynth. Each run
// must finish every stage and leave an AVI with the frame size, the frame rate and the number
// of frames that its job asks for, whose frames are those of the source as ffmpeg decodes it.

#include "realtools/real_chain.h"

#include "common/temp_folder.h"
#include "pipeline/conversion.h"
#include "platform/process.h"
#include "platform/wine.h"
#include "services/exec_cmd.h"
#include "tools/utf8_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace kestrova::realtools {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::Utf8Path;
namespace fs = std::filesystem;

// A job and what its AVI must be.
struct Case {
    const char* name;
    TitleKind kind;
    AudioType audio = AudioType::MPA;
    std::string title = "Movie";
    std::string outputFolder = "Videos"; // on the drive K:
    std::string left = "0", top = "0", right = "0", bottom = "0";
    std::string arInput = "1", arOutput = "1";
    int start = 0, stop = 0;
    std::string configuration;
    int width = 720, height = 576; // of the AVI
    std::string audioFile;         // that the script opens, when it matters
};

// A configuration as it is written by hand, and one as a VirtualDub from 1.9.3 on saves it.
const std::string kHandWritten =
    "VirtualDub.video.SetDepth(24,24);\r\n"
    "VirtualDub.video.filters.Clear();\r\n"
    "VirtualDub.video.filters.Add(\"null transform\");\r\n"
    "VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10);\r\n"
    "VirtualDub.video.filters.Add(\"resize\");\r\n"
    "VirtualDub.video.filters.instance[1].Config(720,576,0);\r\n";
const std::string kSaved =
    "VirtualDub.video.SetDepth(24,24);\r\n"
    "VirtualDub.video.filters.Clear();\r\n"
    "VirtualDub.video.filters.Add(\"null transform\");\r\n"
    "VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10,0);\r\n"
    "VirtualDub.video.filters.Add(\"resize\");\r\n"
    "VirtualDub.video.filters.instance[1].Config(720,576,0,4,3,1,0,0,1,1,720,576,2,0x000000);\r\n";

// The tools' folder, and the display and the Wine prefix that every test here shares, made
// once for the whole program: they take tens of seconds to set up.
class SharedDesk : public ::testing::Environment {
public:
    void SetUp() override {
        tools = ToolsFolder();
        if (!tools)
            return;
        temp = std::make_unique<testing::TempFolder>();
        try {
            desk = std::make_unique<WineDesk>(temp->Path(), *tools);
        } catch (const std::exception& thrown) {
            failure = thrown.what();
        }
    }
    void TearDown() override {
        desk.reset();
        temp.reset();
    }

    static inline std::optional<fs::path> tools;
    static inline std::unique_ptr<testing::TempFolder> temp;
    static inline std::unique_ptr<WineDesk> desk;
    static inline std::string failure;
};
[[maybe_unused]] ::testing::Environment* const kSharedDesk =
    ::testing::AddGlobalTestEnvironment(new SharedDesk);

// A tool that has not ended after this many of ExecCmd's 100 ms cycles (2 minutes) waits for
// something that will not come, such as a click on a message box: the run goes on without it
// and fails, in place of the whole test program at the test run's limit.
constexpr int32_t kToolLimit = 1200;

class RealChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SharedDesk::tools)
            GTEST_SKIP() << "KESTROVA_REAL_TOOLS names no folder of the real tools";
        ASSERT_NE(SharedDesk::desk, nullptr)
            << "no display and Wine prefix: " << SharedDesk::failure;
        tools_ = *SharedDesk::tools;
        folder_ = SharedDesk::temp->Path() / ("case" + std::to_string(++cases_));
        fs::create_directories(folder_ / "dvd");
        fs::create_directories(folder_ / "px");
        // ProjectX runs from the tools' folder; its settings file goes beside this link.
        fs::create_symlink(tools_ / "projectx/ProjectX.jar", folder_ / "px/ProjectX.jar");
        k_ = SharedDesk::desk->DriveK() / folder_.filename();
        fs::create_directories(k_ / "VirtualDub");
        fs::copy_file(KESTROVA_REALTOOLS_VIRTUALDUB, k_ / "VirtualDub/VirtualDub.exe");
    }

    // The job of a case, as the window would give it.
    JobSettings Job(const Case& c, const std::vector<std::string>& vobs) const {
        JobSettings job;
        job.Title = c.title;
        job.VOBFolder = (folder_ / "dvd").string();
        for (const std::string& vob : vobs)
            job.VOBSelection += (job.VOBSelection.empty() ? "" : ";") + vob;
        job.OutputFolder = (k_ / Utf8Path(c.outputFolder)).string();
        job.JavaPath = "java";
        job.ProjectXPath = (folder_ / "px/ProjectX.jar").string();
        job.DGIndexPath = (tools_ / "dgmpgdec/DGIndex.exe").string();
        job.DGDecodePath = (tools_ / "dgmpgdec/DGDecode.dll").string();
        // There is no MPASource here: the stand-in of the AviSynth scripts takes its place, and
        // the plug-in line loads DGDecode once more, which AviSynth takes as loaded already.
        job.MpaSourcePath = job.DGDecodePath;
        job.VirtualDubFolder = (k_ / "VirtualDub").string();
        job.VirtualDubConfiguration = (k_ / "settings.vcf").string();
        job.StartOffset = std::to_string(c.start);
        job.StopOffset = std::to_string(c.stop);
        job.CropLeft = c.left;
        job.CropTop = c.top;
        job.CropRight = c.right;
        job.CropBottom = c.bottom;
        job.ARInput = c.arInput;
        job.AROutput = c.arOutput;
        job.Audio = c.audio;
        job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 1;
        return job;
    }

    // What every run must have left: the stages' outputs, a finished job and an AVI of the
    // job's frames.
    void CheckRun(const Case& c, const std::vector<std::string>& vobs) const {
        const fs::path work = k_ / Utf8Path(c.outputFolder) / Utf8Path(c.title);
        const std::string commands = ReadBytes((work / "CommandLines.txt").string());
        // Wine's own name for the work folder, on the drive that Wine maps it to.
        EXPECT_THAT(commands, HasSubstr("-IF=[K:\\" + folder_.filename().string()));
        EXPECT_THAT(ReadBytes((k_ / "VirtualDub/VirtualDub.jobs").string()),
                    HasSubstr("// $state 2\r\n"));
        if (!c.audioFile.empty()) {
            EXPECT_TRUE(fs::exists(work / c.audioFile)) << c.audioFile;
            EXPECT_THAT(ReadBytes((work / "virtualdub.avs").string()),
                        HasSubstr("\\" + c.audioFile + "\")"));
        }

        const VideoFacts stream = Probe(work / "ProjectXOut.m2v");
        const fs::path aviFile = work / Utf8Path(c.title + ".avi");
        ASSERT_TRUE(fs::exists(aviFile)) << c.name;
        const VideoFacts avi = Probe(aviFile);
        EXPECT_EQ(avi.width, c.width) << c.name;
        EXPECT_EQ(avi.height, c.height) << c.name;
        EXPECT_EQ(avi.rate, c.kind.ntsc ? "30000/1001" : "25/1") << c.name;
        EXPECT_EQ(avi.frames, stream.frames - c.start - c.stop) << c.name;
        ASSERT_GT(avi.frames, 2) << c.name;

        const int fullHeight = c.kind.ntsc ? 480 : 576;
        std::vector<fs::path> sources;
        sources.reserve(vobs.size());
        for (const std::string& vob : vobs)
            sources.push_back(folder_ / "dvd" / vob);
        const std::string filter =
            "crop=" + std::to_string(720 - std::stoi(c.left) - std::stoi(c.right)) + ":" +
            std::to_string(fullHeight - std::stoi(c.top) - std::stoi(c.bottom)) + ":" + c.left +
            ":" + c.top + ",scale=" + std::to_string(c.width) + ":" + std::to_string(c.height) +
            ":flags=bilinear";
        const std::vector<std::string> source =
            LumaFrames(sources, filter, c.width, c.height, folder_);
        const std::vector<std::string> frames =
            LumaFrames({aviFile}, "", c.width, c.height, folder_);
        ASSERT_EQ(static_cast<int>(frames.size()), avi.frames) << c.name;
        for (const int i : {0, avi.frames / 2, avi.frames - 1}) {
            const size_t at = static_cast<size_t>(c.start) + static_cast<size_t>(i);
            ASSERT_LT(at + 1, source.size()) << c.name;
            const double same = Psnr(frames[static_cast<size_t>(i)], source[at]);
            EXPECT_GT(same, 40) << c.name << ": frame " << i;
            // Its neighbours differ: the frame is that one, not a frame beside it.
            EXPECT_GT(same, Psnr(frames[static_cast<size_t>(i)], source[at + 1]) + 10)
                << c.name << ": frame " << i;
        }
    }

    static inline int cases_ = 0;
    fs::path tools_;
    fs::path folder_; // this case's own, outside Wine's drive K:
    fs::path k_;      // this case's own on the drive K:
};

class LinuxRunTest : public RealChainTest, public ::testing::WithParamInterface<Case> {};

// The Linux program's run, every stage in it, as Start runs it.
TEST_P(LinuxRunTest, EveryStageFinishesAndTheAviHoldsTheJobsFrames) {
    const Case& c = GetParam();
    const std::vector<std::string> vobs = MakeTitle(folder_ / "dvd", c.kind);
    std::ofstream(k_ / "settings.vcf", std::ios::binary) << c.configuration;
    fs::create_directories(k_ / Utf8Path(c.outputFolder));
    FixedJobSource source(Job(c, vobs));
    RunOutcome outcome{RunOutcome::Ending::WentWrong, "no outcome"};
    Conversion conversion(
        source, {[](const std::string& line, int32_t, const ToolChannel& channel) {
                     return ExecCmd(line, kToolLimit, nullptr, channel);
                 },
                 [](EndAction) { ADD_FAILURE() << "no end action was asked for"; }, nullptr,
                 [&](const RunOutcome& ended) { outcome = ended; }, nullptr, nullptr});
    conversion.Run();
    EXPECT_EQ(outcome, (RunOutcome{RunOutcome::Ending::Finished, {}})) << c.name;
    // A fresh ProjectX got its settings file, empty, beside the jar.
    EXPECT_EQ(ReadBytes((folder_ / "px/X.ini").string()), "");
    CheckRun(c, vobs);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, LinuxRunTest,
    ::testing::Values(
        Case{.name = "PAL, MP2, side margins, a cut at both ends",
             .kind = {},
             .left = "8",
             .right = "8",
             .start = 5,
             .stop = 3,
             .configuration = kHandWritten,
             .width = 704,
             .audioFile = "ProjectXOut.mp2"},
        Case{.name = "NTSC, one AC3 track, a configuration VirtualDub saved",
             .kind = {.ntsc = true, .audio = "ac3"},
             .audio = AudioType::AC3,
             .top = "8",
             .bottom = "8",
             .start = 2,
             .configuration = kSaved,
             .height = 464,
             .audioFile = "ProjectXOut.ac3"},
        Case{.name = "PAL, three AC3 tracks, the third chosen",
             .kind = {.audio = "ac3", .audioTracks = 3},
             .audio = AudioType::AC3_3,
             .configuration = kHandWritten,
             .audioFile = "ProjectXOut-03.ac3"},
        Case{.name = "PAL, three AC3 tracks, the second chosen, 16:15",
             .kind = {.audio = "ac3", .audioTracks = 3},
             .audio = AudioType::AC3_2,
             .arInput = "16",
             .arOutput = "15",
             .configuration = kSaved,
             .height = 540,
             .audioFile = "ProjectXOut-02.ac3"},
        Case{.name = "PAL, MP2, a title in two VOB files",
             .kind = {.files = 2, .seconds = 3},
             .left = "6",
             .top = "4",
             .right = "10",
             .bottom = "2",
             .start = 1,
             .stop = 1,
             .configuration = kHandWritten,
             .width = 704,
             .height = 568,
             .audioFile = "ProjectXOut.mp2"},
        Case{.name = "blanks and letters beyond ASCII in the title and the work folder",
             .kind = {},
             .title = "Am\xC3\xA9lie et Zo\xC3\xA9",
             .outputFolder = "Mes Vid\xC3\xA9os",
             .configuration = kHandWritten,
             .audioFile = "ProjectXOut.mp2"}),
    [](const ::testing::TestParamInfo<Case>& param) {
        return "Case" + std::to_string(param.index);
    });

// kestrova.exe under Wine, from its own settings file and its Start button. A Windows program
// under Wine cannot wait for a Linux one, and no Windows Java can be had here: the test runs
// ProjectX first, with the line that Kestrova would build, and the run starts at indexing.
TEST_F(RealChainTest, KestrovaExeUnderWineIndexesAndCompressesWhatProjectXWrote) {
    const char* program = std::getenv("KESTROVA_WINDOWS_PROGRAM");
    if (program == nullptr || *program == '\0')
        GTEST_SKIP() << "KESTROVA_WINDOWS_PROGRAM names no kestrova.exe";
    const Case c{.name = "kestrova.exe: PAL, MP2, blanks and letters beyond ASCII",
                 .kind = {},
                 .title = "Zo\xC3\xA9 \xC3\xA0 Paris",
                 .outputFolder = "Mes Vid\xC3\xA9os",
                 .left = "8",
                 .right = "8",
                 .start = 3,
                 .stop = 2,
                 .configuration = kHandWritten,
                 .width = 704,
                 .audioFile = "ProjectXOut.mp2"};
    const std::vector<std::string> vobs = MakeTitle(folder_ / "dvd", c.kind);
    std::ofstream(k_ / "settings.vcf", std::ios::binary) << c.configuration;
    const fs::path work = k_ / Utf8Path(c.outputFolder) / Utf8Path(c.title);
    fs::create_directories(work);

    const JobSettings job = Job(c, vobs);
    std::ofstream(folder_ / "px/X.ini", std::ios::binary) << "";
    std::vector<std::string> demultiplex = {
        "java",  "-jar",        job.ProjectXPath, "-out", work.string(),
        "-name", "ProjectXOut", "-log",           "-ini", (folder_ / "px/X.ini").string(),
        "-demux"};
    for (const std::string& vob : vobs)
        demultiplex.push_back((folder_ / "dvd" / vob).string());
    ASSERT_EQ(realtools::Run(demultiplex, std::chrono::seconds(120), folder_ / "projectx.log"), 0);

    // Its settings beside a copy of its own, every path by Wine's name for it.
    fs::create_directories(folder_ / "kestrova");
    const fs::path kestrova = folder_ / "kestrova/kestrova.exe";
    fs::copy_file(program, kestrova);
    const platform::WineView wine =
        platform::AskWine(kestrova.string(),
                          {job.OutputFolder, job.VOBFolder, job.ProjectXPath, job.DGIndexPath,
                           job.DGDecodePath, job.VirtualDubFolder, job.VirtualDubConfiguration},
                          platform::Pause);
    const std::pair<const char*, std::string> values[] = {
        {"txtTitle", job.Title},
        {"txtOutputFolder", wine.names[0]},
        {"txtVOBFolder", wine.names[1]},
        {"txtJavaPath", "java.exe"},
        {"txtProjectXPath", wine.names[2]},
        {"txtDGIndexPath", wine.names[3]},
        {"txtDGDecodePath", wine.names[4]},
        {"txtmpasourcePath", wine.names[4]},
        {"txtVirtualDubFolder", wine.names[5]},
        {"txtVirtualDubConfiguration", wine.names[6]},
        {"txtStartOffset", job.StartOffset},
        {"txtStopOffset", job.StopOffset},
        {"txtLeft", job.CropLeft},
        {"txtTop", job.CropTop},
        {"txtRight", job.CropRight},
        {"txtBottom", job.CropBottom},
        {"txtARInput", job.ARInput},
        {"txtAROutput", job.AROutput},
        {"optMPA", "1"},
        {"cckSimulate", "0"},
        {"cckRunDemultiplexing", "0"},
        {"cckRunReindexing", "1"},
        {"cckRunCompression", "1"},
        {"OptionNothing", "1"},
    };
    std::string settings = "\xEF\xBB\xBF[MainForm]\r\n"; // UTF-8, as its mark says
    for (const auto& [key, value] : values)
        settings += std::string(key) + "=" + value + "\r\n";
    std::ofstream(folder_ / "kestrova/Kestrova.ini", std::ios::binary) << settings;

    Background window({"wine", kestrova.string()}, folder_ / "kestrova");
    ASSERT_EQ(realtools::Run({"wine", KESTROVA_REALTOOLS_PRESS_START}, std::chrono::seconds(300),
                             folder_ / "caption.txt"),
              0);
    EXPECT_THAT(ReadBytes((folder_ / "caption.txt").string()), HasSubstr("finished"));
    EXPECT_EQ(window.Wait(std::chrono::seconds(60)), 0);
    CheckRun(c, vobs);
}

} // namespace
} // namespace kestrova::realtools
