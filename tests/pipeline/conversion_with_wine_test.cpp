// SPDX-License-Identifier: GPL-2.0-or-later
// A whole run on Linux whose indexer and compressor are Windows programs, the Windows builds
// of their stand-ins, which Wine runs (tools/windows_standins.h).

#include "pipeline/conversion.h"

#include "common/temp_folder.h"
#include "platform/process.h"
#include "platform/wine.h"
#include "services/exec_cmd.h"
#include "tools/adopted_orphans.h"
#include "tools/windows_standins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using testing::ReadBytes;
namespace fs = std::filesystem;
namespace standins = testing::standins;

// The lines of a text whose lines end in CR LF, the last one perhaps without.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ConversionWithWineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (standins::WindowsStandin("VirtualDub.exe").empty())
            GTEST_SKIP() << "KESTROVA_WINDOWS_STANDINS names no folder of Windows stand-ins";
        for (const char* folder :
             {"My Videos", "DVD", "Project X", "DG Index", "Virtual Dub", "AviSynth plug-ins"})
            fs::create_directory(temp / folder);
        dgIndex = standins::Install(standins::WindowsStandin("dgindex_standin.exe"),
                                    temp / "DG Index", "DGIndex.exe");
        virtualDub = standins::Install(standins::WindowsStandin("VirtualDub.exe"),
                                       temp / "Virtual Dub", "VirtualDub.exe");
        standins::Control(virtualDub, "sources=read\n");
        testing::WriteBytes(temp / "AviSynth plug-ins/DGDecode.dll", "plug-in");
        testing::WriteBytes(temp / "AviSynth plug-ins/mpasource.dll", "plug-in");

        JobSettings& job = source.Settings();
        job.Title = "My Movie";
        job.OutputFolder = temp / "My Videos";
        job.VOBFolder = temp / "DVD";
        job.VOBSelection = "VTS_01_1.VOB;VTS_01_2.VOB";
        job.JavaPath = standins::Install(standins::kJava, temp.Path(), "java");
        job.ProjectXPath = temp / "Project X/ProjectX.jar";
        job.DGIndexPath = dgIndex;
        job.DGDecodePath = temp / "AviSynth plug-ins/DGDecode.dll";
        job.MpaSourcePath = temp / "AviSynth plug-ins/mpasource.dll";
        job.Audio = AudioType::MPA;
        job.VirtualDubFolder = temp / "Virtual Dub";
        job.ARInput = job.AROutput = "1";
        job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 1;
    }

    void Start(std::function<void(Stage)> stageBegins = nullptr,
               std::function<void(int32_t)> pause = nullptr) {
        Conversion conversion(
            source,
            {[](const std::string& line, int32_t timeout, const ToolChannel& channel) {
                 return ExecCmd(line, timeout, nullptr, channel);
             },
             [](EndAction) { FAIL() << "no end action was asked for"; }, std::move(stageBegins),
             [this](const RunOutcome& ended) { outcome = ended; }, std::move(pause), nullptr});
        conversion.Run();
    }

    testing::TempFolder temp;
    FixedJobSource source{JobSettings{}};
    std::string dgIndex, virtualDub;
    RunOutcome outcome{RunOutcome::Ending::Aborted, "no outcome told"};
};

// Each reads the line that was built as its own command line, with every path of this system
// in it, in the script and in the job list by Wine's Windows name for it, and opens the right
// files by them; CommandLines.txt shows the lines as they ran. The work folder's letters
// beyond ASCII reach the tools in Wine's code page.
TEST_F(ConversionWithWineTest, TheWindowsToolsReadWinesNamesInTheLinesAndFilesTheyAreGiven) {
    standins::StartWine(temp.Path());
    JobSettings& job = source.Settings();
    job.Title = "Am\xC3\xA9lie";
    {
        const testing::AdoptOrphans adopt;
        Start();
        EXPECT_TRUE(testing::AllChildrenEndWithin(5s)) << "a process of the run is left";
    }
    const std::string work = temp / "My Videos/Am\xC3\xA9lie";
    const platform::WineView wine = platform::AskWine(
        dgIndex, {dgIndex, work, job.VirtualDubFolder + '/', job.DGDecodePath, job.MpaSourcePath},
        platform::Pause);
    const std::string& windowsWork = wine.names[1];
    auto quoted = [](const std::string& text) { return '"' + text + '"'; };
    const std::vector<std::string> lines = Lines(ReadBytes(work + "/CommandLines.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], quoted(wine.names[0]) + " -IF=[" + windowsWork +
                            "\\ProjectXOut.m2v] -OM=0 -OF=[" + windowsWork +
                            "\\DGIndexOut] -EXIT -HIDE");
    EXPECT_EQ(lines[2], quoted(wine.names[2] + "VirtualDub.exe") + " /x /r");
    EXPECT_EQ(standins::CommandLines(dgIndex), std::vector<std::string>{lines[1]});
    EXPECT_EQ(standins::CommandLines(virtualDub), std::vector<std::string>{lines[2]});

    const std::string script = ReadBytes(work + "/virtualdub.avs");
    const std::string windowsWorkText = platform::InCodePage(windowsWork, wine.codePage);
    EXPECT_EQ(script, "LoadPlugin(\"" + wine.names[3] + "\")\r\nLoadPlugin(\"" + wine.names[4] +
                          "\")\r\nVideo=MPEG2Source(\"" + windowsWorkText +
                          "\\DGIndexOut.d2v\")\r\nAudio=MPASource(\"" + windowsWorkText +
                          "\\ProjectXOut.mp2\")\r\nAudioDub(Video,Audio)\r\n");
    const std::string jobs = ReadBytes(temp / "Virtual Dub/VirtualDub.jobs");
    EXPECT_NE(jobs.find("// $output \"" + windowsWorkText + "\\Am\xE9lie.avi\""), std::string::npos)
        << jobs;

    // The indexer read its input by the name it was given and wrote its index where told,
    // naming the input as it was given.
    EXPECT_THAT(ReadBytes(work + "/DGIndexOut.d2v"),
                ::testing::HasSubstr("\r\n" + windowsWork + "\\ProjectXOut.m2v\r\n"));
    // The compressor read the job list from its own folder, opened the script and every file
    // the script names, wrote the AVI that the job list names and marked its job done.
    EXPECT_TRUE(std::filesystem::exists(work + "/Am\xC3\xA9lie.avi"));
    EXPECT_THAT(jobs, ::testing::HasSubstr("// $state 2\r\n"));
    EXPECT_EQ(outcome, (RunOutcome{RunOutcome::Ending::Finished, {}}));
}

// Wine is asked once for each Windows tool of a run, for all of its paths: a question makes
// the run wait, up to a second once Wine's server has gone. Here only Wine's answers are
// waited for through the run's pause, so each stretch of pauses is one question.
TEST_F(ConversionWithWineTest, WineIsAskedOnceForEachWindowsTool) {
    standins::StartWine(temp.Path());
    const std::string script = temp / "My Videos/My Movie/virtualdub.avs";
    const char* stageNames[] = {"demultiplexing", "indexing", "script and job list", "compressing"};
    std::string stage;
    std::vector<std::string> questions;
    Start([&](Stage begun) { stage = stageNames[static_cast<int>(begun)]; },
          [&](int32_t milliseconds) {
              const std::string at = stage + (fs::exists(script) ? " (script written)" : "");
              if (questions.empty() || questions.back() != at)
                  questions.push_back(at);
              platform::Pause(milliseconds);
          });
    EXPECT_EQ(questions, (std::vector<std::string>{"indexing", "script and job list"}));
    EXPECT_TRUE(fs::exists(temp / "My Videos/My Movie/My Movie.avi"));
}

// The stand-ins take a Linux path as the tools do, in the current folder, so that a run that
// gave them one would be seen failing.
TEST_F(ConversionWithWineTest, TheIndexerOpensNoLinuxPath) {
    standins::StartWine(temp.Path());
    const std::string work = temp / "My Videos/My Movie";
    fs::create_directories(work);
    testing::WriteBytes(work + "/ProjectXOut.m2v", "video");
    platform::Process indexer;
    ASSERT_TRUE(indexer.Start('"' + dgIndex + "\" -IF=[" + work + "/ProjectXOut.m2v] -OM=0 -OF=[" +
                              work + "/DGIndexOut] -EXIT -HIDE"));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (indexer.Poll() == platform::kWaitRunning && std::chrono::steady_clock::now() < deadline)
        platform::Pause(10);
    indexer.Release();
    EXPECT_EQ(standins::CommandLines(dgIndex).size(), 1u);
    EXPECT_FALSE(fs::exists(work + "/DGIndexOut.d2v"));
}

} // namespace
} // namespace kestrova
