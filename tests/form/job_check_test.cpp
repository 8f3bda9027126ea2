// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/job_check.h"

#include "common/native_path.h"
#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::form {
namespace {

using testing::In;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Picks between the two sets of expectations below, and the program name that a search of the
// system's folders can find.
const bool kWindows = platform::NativePathStyle() == PathStyle::Windows;

// A job whose every value a run with all three stages takes, in a folder of its own: the
// folders, the chosen VOB files, the tools (a program's file begins as a Windows program
// does, which POSIX starts too) and the configuration.
class JobCheckTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so a test may change the job or add files
    // without affecting the next. The folders are made first because the files are written into
    // them.
    JobCheckTest() {
        for (const char* folder : {"out", "dvd", "tools", "vd"})
            fs::create_directory(temp.Path() / folder);
        for (const char* name : {"VTS_01_1.VOB", "VTS_01_2.VOB"})
            WriteBytes(In(Folder("dvd"), name), "");
        for (const char* program : {"java.exe", "DGIndex.exe"})
            WriteBytes(In(Folder("tools"), program), "MZ");
        // VirtualDub.exe lies in "vd" only. That lets "tools" stand in later for a folder that
        // exists but holds no VirtualDub.exe.
        WriteBytes(In(Folder("vd"), "VirtualDub.exe"), "MZ");
        // These are empty, as the VOB files are: the unchanged job passes with them, so their
        // presence is enough for the check.
        for (const char* file : {"ProjectX.jar", "DGDecode.dll", "mpasource.dll"})
            WriteBytes(In(Folder("tools"), file), "");
        // The clipping line is what keeps the placeholder warning away. A configuration with the
        // audio line alone gets that warning, as a later test shows, while this one passes without
        // any resize line.
        WriteBytes(
            In(Folder("vd"), "x264.vcf"),
            "VirtualDub.video.SetClipping(10,10,10,10);\r\nVirtualDub.audio.SetSource(1);\r\n");

        // Audio and Simulate are not set here, so the tests lean on their defaults: Audio has to
        // be a type that needs mpasource.dll, or emptying MpaSourcePath would go untold, and
        // Simulate has to be off, or the idle job would have something to do.
        job.Title = "Movie";
        job.VOBFolder = Folder("dvd");
        // The chosen names are joined by ';' and are relative to VOBFolder. Both files exist, so a
        // missing one has to be brought in by a test.
        job.VOBSelection = "VTS_01_1.VOB;VTS_01_2.VOB";
        job.OutputFolder = Folder("out");
        job.JavaPath = In(Folder("tools"), "java.exe");
        job.ProjectXPath = In(Folder("tools"), "ProjectX.jar");
        job.DGIndexPath = In(Folder("tools"), "DGIndex.exe");
        job.DGDecodePath = In(Folder("tools"), "DGDecode.dll");
        job.MpaSourcePath = In(Folder("tools"), "mpasource.dll");
        job.VirtualDubFolder = Folder("vd");
        job.VirtualDubConfiguration = In(Folder("vd"), "x264.vcf");
        job.CropTop = job.CropBottom = "8";
        job.CropLeft = job.CropRight = "0";
        job.StartOffset = "25";
        job.ARInput = "4";
        job.AROutput = "3";
        // 1 is ticked, 0 is not, and 2 is greyed, which counts as ticked.
        job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 1;
    }

    // Only builds the path and does not look whether it exists, so Folder("gone") gives a
    // well-formed path to a folder that is not there.
    std::string Folder(const char* name) const { return (temp.Path() / name).string(); }

    // The texts the check finds.
    std::vector<std::string> Found(const JobSettings& checked) const {
        // Keeps the order in which the check reports, since the expectations compare whole lists.
        // The severity is dropped here, so a test that cares about it has to compare the findings
        // of CheckJob themselves.
        std::vector<std::string> texts;
        for (const Finding& finding : CheckJob(checked))
            texts.push_back(finding.text);
        return texts;
    }

    TempFolder temp;
    JobSettings job;
};

// The same wording serves the title and the tools' paths; only the label differs. It is a
// different finding from the one about characters that a file name cannot hold, and a title on
// Windows can get both.
std::string QuoteIn(const std::string& label) {
    return "The " + label + " holds '\"', which the tools' command lines cannot carry";
}

// Works on its own copy, so the fixture's job stays whole. Only texts are emptied: the ticks,
// Simulate and the audio type keep the values they came with.
JobSettings Emptied(JobSettings job) {
    // Each entry of the table holds a pointer to a member, which is applied to this job. The VOB
    // selection is cleared separately below.
    for (const JobTextField& field : JobTextFields())
        job.*field.value = "";
    job.VOBSelection = "";
    return job;
}

TEST_F(JobCheckTest, AJobThatARunTakesPassesInEveryForm) {
    EXPECT_THAT(Found(job), ::testing::IsEmpty());
    job.Simulate = 1;
    EXPECT_THAT(Found(job), ::testing::IsEmpty());
    job.Simulate = 0;
    job.RunDemultiplexing = job.RunReindexing = job.RunCompression = 2; // greyed counts as ticked
    EXPECT_THAT(Found(job), ::testing::IsEmpty());
}

// With nothing to run and nothing to write, there is only that to say.
TEST_F(JobCheckTest, NoStageTickedAndSimulationOffIsNothingToDo) {
    // A complete job and an emptied one must give the same single finding. The emptied one shows
    // that the empty fields are not reported on top when there is nothing to run.
    for (const JobSettings& checked : {job, Emptied(job)}) {
        JobSettings idle = checked;
        idle.RunDemultiplexing = idle.RunReindexing = idle.RunCompression = 0;
        // Compared as findings and not as texts, because the severity matters here: NothingToDo,
        // not Problem.
        EXPECT_EQ(CheckJob(idle),
                  (std::vector<Finding>{{Severity::NothingToDo,
                                         "There is nothing to do: tick Run demultiplexing, Run "
                                         "reindexing or Run compression, or Simulate and write "
                                         "commands"}}));
    }
}

// Each value wrong in turn, then several at once; the expectations are the same on both
// platforms unless a Windows one is given.
TEST_F(JobCheckTest, EachWrongValueIsToldByItsFieldsLabel) {
    const std::string out = Folder("out");
    // This file serves two cases: as a Title, it stands where the job's own folder would have to
    // be made, and as an Output Folder, it is a file where a folder is needed.
    WriteBytes(In(out, "Taken"), "");
    WriteBytes(In(Folder("dvd"), "notes.txt"), "");
    const struct {
        // A case is a change to a good job and the texts expected from it, in the order of the
        // check. The change may capture the fixture and the local path above, so it must run
        // within this test.
        const char* name;
        std::function<void(JobSettings&)> change;
        std::vector<std::string> found;
        // Without a value, the same list holds on both platforms. That differs from an empty list,
        // which would expect Windows to find nothing.
        std::optional<std::vector<std::string>> foundOnWindows = std::nullopt;
    } cases[] = {
        {"empty title", [](JobSettings& j) { j.Title = ""; }, {"Title is empty"}},
        {"a title with a slash",
         [](JobSettings& j) { j.Title = "Alien/Director's cut"; },
         {"The Title holds '/', which a file name cannot hold"}},
        {"a title with characters only Windows refuses in a name",
         [](JobSettings& j) { j.Title = "Act 1: <Intro>?"; },
         {},
         std::vector<std::string>{"The Title holds ':', '<', '>' and '?', which a file name "
                                  "cannot hold"}},
        {"a title with a quote",
         [](JobSettings& j) { j.Title = "The \"Best\" Of"; },
         {QuoteIn("Title")},
         std::vector<std::string>{"The Title holds '\"', which a file name cannot hold",
                                  QuoteIn("Title")}},
        {"a comma in the title, which ends the indexer's file name",
         [](JobSettings& j) { j.Title = "Alien, Director's cut"; },
         {"The Title holds ',', which DGIndex cannot take in the name of its input file"}},
        {"a file where the title's folder belongs",
         [](JobSettings& j) { j.Title = "Taken"; },
         {"Output Folder holds a file named like the Title"}},
        {"no VOB file chosen",
         [](JobSettings& j) { j.VOBSelection = ""; },
         {"No VOB files are chosen: choose them with the VOB Files Folder's browse button"}},
        {"the VOB folder emptied after the choice",
         [](JobSettings& j) { j.VOBFolder = ""; },
         {"VOB Files Folder is empty"}},
        {"the VOB folder gone",
         [&](JobSettings& j) { j.VOBFolder = Folder("gone"); },
         {"VOB Files Folder: no such folder"}},
        {"the VOB folder names a file",
         [&](JobSettings& j) { j.VOBFolder = In(Folder("dvd"), "notes.txt"); },
         {"VOB Files Folder names a file"}},
        {"a chosen VOB file gone",
         [](JobSettings& j) { j.VOBSelection = "VTS_01_1.VOB;VTS_01_3.VOB"; },
         {"VOB Files Folder: no such file VTS_01_3.VOB"}},
        {"two chosen VOB files gone",
         [](JobSettings& j) { j.VOBSelection = "VTS_01_3.VOB;VTS_01_1.VOB;VTS_01_4.VOB"; },
         {"VOB Files Folder: no such files VTS_01_3.VOB and VTS_01_4.VOB"}},
        {"empty output folder",
         [](JobSettings& j) { j.OutputFolder = ""; },
         {"Output Folder is empty"}},
        {"output folder gone",
         [&](JobSettings& j) { j.OutputFolder = Folder("gone"); },
         {"Output Folder: no such folder"}},
        {"output folder names a file",
         [&](JobSettings& j) { j.OutputFolder = In(out, "Taken"); },
         {"Output Folder names a file"}},
        {"Java gone",
         [&](JobSettings& j) { j.JavaPath = In(Folder("tools"), "jre.exe"); },
         {"Java.exe Full File Name: no such file"}},
        {"Java named by a folder",
         [&](JobSettings& j) { j.JavaPath = Folder("tools"); },
         {"Java.exe Full File Name: no such file"}},
        {"Java named without a folder, found where the system looks for programs",
         [](JobSettings& j) { j.JavaPath = kWindows ? "cmd" : "sh"; },
         {}},
        {"empty Java",
         [](JobSettings& j) { j.JavaPath = ""; },
         {"Java.exe Full File Name is empty"}},
        {"ProjectX gone",
         [](JobSettings& j) { j.ProjectXPath += ".old"; },
         {"ProjectX.jar Full File Name: no such file"}},
        {"DGIndex gone",
         [](JobSettings& j) { j.DGIndexPath = "DGIndex-missing.exe"; },
         {"DGIndex.exe Full File Name: no such file"}},
        {"DGDecode gone",
         [](JobSettings& j) { j.DGDecodePath += ".old"; },
         {"DGDecode.dll Full File Name: no such file"}},
        {"mpasource empty",
         [](JobSettings& j) { j.MpaSourcePath = ""; },
         {"mpasource.dll Full File Name is empty"}},
        {"mpasource wrong in every way, for audio that it does not read",
         [](JobSettings& j) {
             // With AC3 chosen the path is not looked at in any way: neither the quote, nor the
             // fullwidth quote, nor the missing file is told. With the fixture's own audio type, a
             // missing or empty mpasource.dll is a finding.
             j.Audio = AudioType::AC3;
             j.MpaSourcePath = "\"mpa\xEF\xBC\x82source.dll";
         },
         {}},
        {"no audio option chosen, as a settings file can leave them",
         [](JobSettings& j) { j.Audio = AudioType::NoAudio; },
         {"No Audio Type is chosen: choose one of its options"}},
        {"VirtualDub folder empty",
         [](JobSettings& j) { j.VirtualDubFolder = ""; },
         {"VirtualDub Folder is empty"}},
        {"VirtualDub folder gone",
         [&](JobSettings& j) { j.VirtualDubFolder = Folder("gone"); },
         {"VirtualDub Folder: no such folder"}},
        {"VirtualDub folder without VirtualDub.exe",
         [&](JobSettings& j) { j.VirtualDubFolder = Folder("tools"); },
         {"VirtualDub Folder holds no VirtualDub.exe"}},
        {"no configuration named", [](JobSettings& j) { j.VirtualDubConfiguration = ""; }, {}},
        {"configuration gone",
         [](JobSettings& j) { j.VirtualDubConfiguration += ".old"; },
         {"virtualdub.vcf Full File Name: no such file"}},
        {"empty aspect input",
         [](JobSettings& j) { j.ARInput = ""; },
         {"Aspect Ratio Input is empty"}},
        {"aspect input 0",
         [](JobSettings& j) { j.ARInput = "0"; },
         {"Aspect Ratio Input reads as 0, and the picture's height is divided by it"}},
        {"aspect input without a number",
         [](JobSettings& j) { j.ARInput = "wide"; },
         {"Aspect Ratio Input reads as 0, and the picture's height is divided by it"}},
        {"aspect output, crop and offsets as the run reads them",
         [](JobSettings& j) {
             // None of these is a finding, although one is empty, one is no number and one is
             // negative. Aspect Ratio Input is held to more because it is a divisor.
             j.AROutput = "";
             j.CropLeft = "abc";
             j.StartOffset = "-5";
         },
         {}},
        {"quotes in the paths of a simulated run, which writes them",
         [](JobSettings& j) {
             // Simulating takes away the findings about missing files, since no tool is started,
             // but not those about quotes, since the command lines are still written. Each field
             // is told once, however many quotes it holds: JavaPath and DGDecodePath have two each
             // and still give one text.
             j.Simulate = 1;
             j.JavaPath = "C:\\\"Java\"\\java.exe";
             j.ProjectXPath = "\"ProjectX.jar";
             j.DGIndexPath = "DG\"Index.exe";
             j.DGDecodePath = "\"DGDecode.dll\"";
             j.MpaSourcePath = "mpa\"source.dll";
         },
         {QuoteIn("Java.exe Full File Name"), QuoteIn("ProjectX.jar Full File Name"),
          QuoteIn("DGIndex.exe Full File Name"), QuoteIn("DGDecode.dll Full File Name"),
          QuoteIn("mpasource.dll Full File Name")}},
        {"several at once",
         [](JobSettings& j) {
             // Three faults give three texts, in the order of the check. The empty aspect input is
             // told as empty only; it does not also get the text for a value that reads as 0,
             // which "wide" and "0" get.
             j.Title = "";
             j.DGIndexPath = "";
             j.ARInput = "";
         },
         {"Title is empty", "DGIndex.exe Full File Name is empty", "Aspect Ratio Input is empty"}},
        {"an empty job",
         [](JobSettings& j) { j = Emptied(j); },
         {"Title is empty",
          "No VOB files are chosen: choose them with the VOB Files Folder's browse button",
          "Output Folder is empty", "Java.exe Full File Name is empty",
          "ProjectX.jar Full File Name is empty", "DGIndex.exe Full File Name is empty",
          "DGDecode.dll Full File Name is empty", "mpasource.dll Full File Name is empty",
          "VirtualDub Folder is empty", "Aspect Ratio Input is empty"}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the good job, so the changes do not add up and
        // every finding comes from the case's own change.
        JobSettings checked = job;
        c.change(checked);
        // && binds tighter than ?:, so the Windows list is read only where it exists. For the
        // title "Act 1: <Intro>?" Windows expects one text and POSIX none; the title with a comma
        // has a single list, which holds for both.
        EXPECT_EQ(Found(checked), kWindows && c.foundOnWindows ? *c.foundOnWindows : c.found)
            << c.name;
        // The check runs again because the texts carry no severity. A case without findings passes
        // this loop trivially.
        for (const Finding& finding : CheckJob(checked))
            EXPECT_EQ(finding.severity, Severity::Problem) << c.name << ": " << finding.text;
    }
}

// A configuration without the crop and size placeholders leaves the title's crop and size
// out of the job: the user is told, and may go on.
TEST_F(JobCheckTest, AConfigurationWithoutPlaceholdersIsAWarning) {
    // The fixture's configuration without its clipping line. Nothing else about the job changes,
    // so the warning can come only from that.
    WriteBytes(In(Folder("vd"), "plain.vcf"), "VirtualDub.audio.SetSource(1);\r\n");
    job.VirtualDubConfiguration = In(Folder("vd"), "plain.vcf");
    EXPECT_EQ(CheckJob(job), (std::vector<Finding>{{Severity::Warning,
                                                    "the VirtualDub configuration holds no crop "
                                                    "or resize placeholder: crop and size will "
                                                    "not be applied"}}));
}

// Only what the ticked stages need is looked at, and a simulated run, which starts no tool,
// needs none of the tools' files. The folders and the aspect ratio every run needs: it makes
// the work folder and writes the script, the job list and CommandLines.txt.
TEST_F(JobCheckTest, OnlyWhatTheTickedStagesNeedIsLookedAt) {
    const JobSettings empty = Emptied(job);
    // In the order of the check. Only the simulation alone expects exactly this list; the other
    // cases repeat these texts with their own in between, as indexing puts DGIndex.exe between the
    // Output Folder and the VirtualDub Folder.
    const std::vector<std::string> everyRun = {"Title is empty", "Output Folder is empty",
                                               "VirtualDub Folder is empty",
                                               "Aspect Ratio Input is empty"};
    // Expected wherever demultiplexing is ticked, simulated or not, and not for indexing or
    // compression alone: the choice of VOB files matters to the first stage only.
    const std::string noVobFiles =
        "No VOB files are chosen: choose them with the VOB Files Folder's browse button";
    const struct {
        const char* name;
        // The four numbers of each case follow this order. The last case sets simulate to 2 to
        // show that a greyed Simulate also lifts the need for the tools' files.
        CheckValue simulate, demultiplexing, indexing, compression;
        std::vector<std::string> found;
    } cases[] = {
        {"demultiplexing",
         0,
         1,
         0,
         0,
         {"Title is empty", noVobFiles, "Output Folder is empty",
          "Java.exe Full File Name is empty", "ProjectX.jar Full File Name is empty",
          "VirtualDub Folder is empty", "Aspect Ratio Input is empty"}},
        {"indexing",
         0,
         0,
         1,
         0,
         {"Title is empty", "Output Folder is empty", "DGIndex.exe Full File Name is empty",
          "VirtualDub Folder is empty", "Aspect Ratio Input is empty"}},
        {"compression",
         0,
         0,
         0,
         1,
         {"Title is empty", "Output Folder is empty", "DGDecode.dll Full File Name is empty",
          "mpasource.dll Full File Name is empty", "VirtualDub Folder is empty",
          "Aspect Ratio Input is empty"}},
        {"simulation alone", 1, 0, 0, 0, everyRun},
        {"every stage simulated",
         1,
         1,
         1,
         1,
         {"Title is empty", noVobFiles, "Output Folder is empty", "VirtualDub Folder is empty",
          "Aspect Ratio Input is empty"}},
        {"demultiplexing under a greyed Simulate",
         2,
         1,
         0,
         0,
         {"Title is empty", noVobFiles, "Output Folder is empty", "VirtualDub Folder is empty",
          "Aspect Ratio Input is empty"}},
    };
    for (const auto& c : cases) {
        JobSettings checked = empty;
        // All four are set in every case, because the emptied job still carries the three stage
        // ticks of the fixture.
        checked.Simulate = c.simulate;
        checked.RunDemultiplexing = c.demultiplexing;
        checked.RunReindexing = c.indexing;
        checked.RunCompression = c.compression;
        EXPECT_EQ(Found(checked), c.found) << c.name;
    }

    // Every tool's file gone: a simulated run with every stage still passes.
    JobSettings simulated = job;
    simulated.Simulate = 1;
    // The suffix makes each path name a file that does not exist. Without Simulate, each of the
    // five would be told as missing.
    for (std::string* tool : {&simulated.JavaPath, &simulated.ProjectXPath, &simulated.DGIndexPath,
                              &simulated.DGDecodePath, &simulated.MpaSourcePath})
        *tool += ".gone";
    // An existing folder without VirtualDub.exe, which is a finding for a real run. The
    // configuration still points to the good file in "vd", so no warning about placeholders gets
    // in the way.
    simulated.VirtualDubFolder = Folder("tools");
    EXPECT_THAT(Found(simulated), ::testing::IsEmpty());
}

// The tools take their lines, and read the script and the job list, in the system's 8-bit
// text: on Windows a character that the ANSI code page (1252 under the test's Wine) holds
// only as a look-alike, or not at all, would reach them changed. POSIX passes UTF-8 on whole.
TEST_F(JobCheckTest, CharactersThatTheToolsCannotReceiveAreToldOnWindows) {
    // A probe of the code page: the two UTF-8 bytes must become the single byte E9. If they
    // convert to something else or not at all, the expectations below do not apply. On POSIX the
    // first condition is false, so the test is not skipped there.
    if (kWindows && platform::ToSystemText("\xC3\xA9") != std::optional<std::string>("\xE9"))
        GTEST_SKIP() << "the Windows cases are those of code page 1252";
    const struct {
        const char* name;
        std::function<void(JobSettings&)> change;
        // Only Windows has a list of its own; on POSIX, each case expects no finding about
        // characters.
        std::vector<std::string> foundOnWindows;
    } cases[] = {
        {"letters of the code page", [](JobSettings& j) { j.Title = "Caf\xC3\xA9 \xC3\x9C"; }, {}},
        {"a fullwidth quote in the title",
         [](JobSettings& j) { j.Title = "Film \xEF\xBC\x82Noir\xEF\xBC\x82"; },
         {"The Title holds a character that the tools cannot receive: \xEF\xBC\x82"}},
        {"a fullwidth letter and a CJK one in the VOB folder's name",
         [](JobSettings& j) { j.VOBFolder = "D:\\\xEF\xBC\xA4VD\\\xE4\xB8\x80"; },
         {"VOB Files Folder: no such folder",
          "The VOB Files Folder holds characters that the tools cannot receive: \xEF\xBC\xA4 and "
          "\xE4\xB8\x80"}},
        {"a fullwidth digit in a crop margin",
         [](JobSettings& j) { j.CropTop = "\xEF\xBC\x98"; },
         {"The Crop Top holds a character that the tools cannot receive: \xEF\xBC\x98"}},
        {"every path of a simulated run with no stage ticked",
         [](JobSettings& j) {
             // Even with no stage ticked, a simulated run has its paths checked for characters,
             // because it writes them. That neither file exists is not told, so each path gives
             // one text only.
             j.Simulate = 1;
             j.RunDemultiplexing = j.RunReindexing = j.RunCompression = 0;
             j.JavaPath = "C:\\J\xC4\x81va\\java.exe";
             j.MpaSourcePath = "C:\\\xE2\x88\x9E\\mpasource.dll";
         },
         {"The Java.exe Full File Name holds a character that the tools cannot receive: "
          "\xC4\x81",
          "The mpasource.dll Full File Name holds a character that the tools cannot receive: "
          "\xE2\x88\x9E"}},
    };
    for (const auto& c : cases) {
        JobSettings checked = job;
        c.change(checked);
        // Not const, because the POSIX branch removes a text from it before comparing.
        std::vector<std::string> found = Found(checked);
        if (!kWindows) {
            // The folder that is not there is told on POSIX too.
            std::erase(found, "VOB Files Folder: no such folder");
            // Whatever is left would be a finding about characters, and POSIX must have none.
            EXPECT_THAT(found, ::testing::IsEmpty()) << c.name;
        } else {
            // On Windows the missing folder stays in the expected list, ahead of the text about
            // its characters.
            EXPECT_EQ(found, c.foundOnWindows) << c.name;
        }
    }
}

} // namespace
} // namespace kestrova::form
