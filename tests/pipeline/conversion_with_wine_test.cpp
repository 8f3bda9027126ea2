// A whole run on Linux whose indexer and compressor are Windows programs, the Windows builds
// of their stand-ins, which Wine runs (tools/windows_standins.h).

#include "pipeline/conversion.h"

#include "common/temp_folder.h"
#include "services/exec_cmd.h"
#include "tools/adopted_orphans.h"
#include "tools/windows_standins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

    void Start() {
        Conversion conversion(
            source,
            {[](const std::string& line, int32_t timeout) { return ExecCmd(line, timeout, [] {}); },
             [](EndAction) { FAIL() << "no end action was asked for"; }, nullptr,
             [this](const RunOutcome& ended) { outcome = ended; }});
        conversion.Run();
    }

    testing::TempFolder temp;
    FixedJobSource source{JobSettings{}};
    std::string dgIndex, virtualDub;
    RunOutcome outcome{RunOutcome::Ending::Stopped, "no outcome told"};
};

// Each reads the line that was built as its own command line, and every path of this system
// that reaches it, in that line, in the script and in the job list, opens the right file.
TEST_F(ConversionWithWineTest, TheWindowsToolsReadTheBuiltLinesAndOpenTheFilesTheyAreGiven) {
    standins::StartWine(temp.Path());
    {
        const testing::AdoptOrphans adopt;
        Start();
        EXPECT_TRUE(testing::AllChildrenEndWithin(5s)) << "a process of the run is left";
    }
    const std::string work = temp / "My Videos/My Movie";
    const std::vector<std::string> lines = Lines(ReadBytes(work + "/CommandLines.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(standins::CommandLines(dgIndex), std::vector<std::string>{lines[1]});
    EXPECT_EQ(standins::CommandLines(virtualDub), std::vector<std::string>{lines[2]});

    // The indexer read its input by the path it was given and wrote its index where told,
    // naming the input as it was given.
    EXPECT_THAT(ReadBytes(work + "/DGIndexOut.d2v"),
                ::testing::HasSubstr("\r\n" + work + "/ProjectXOut.m2v\r\n"));
    // The compressor read the job list from its own folder, opened the script and every file
    // the script names, wrote the AVI that the job list names and marked its job done.
    EXPECT_TRUE(std::filesystem::exists(work + "/My Movie.avi"));
    EXPECT_THAT(ReadBytes(temp / "Virtual Dub/VirtualDub.jobs"),
                ::testing::HasSubstr("// $state 2\r\n"));
    EXPECT_EQ(outcome, (RunOutcome{RunOutcome::Ending::Finished, {}}));
}

} // namespace
} // namespace kestrova
