// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/native_path.h"
#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "tools/standins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace kestrova::form {
namespace {

namespace standins = testing::standins;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::In;
using ::testing::IsEmpty;
using testing::ReadBytes;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::WriteBytes;

class StartTest : public testing::FormTest {
protected:
    void Type(const char* box, const std::string& text) { view[box].text = text; }
    void Tick(const char* box) { view[box].check = 1; }
    void Choose(const char* option) { form.SetSelected(Position(option), true); }

    TempFolder folder;
};

TEST_F(StartTest, ASimulatedRunWritesTheThreeFilesFromTheWindowsValues) {
    std::filesystem::create_directory(folder.Path() / "VirtualDub");
    WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression(0x34363278,0,10000,0);\r\n");
    Type("txtOutputFolder", folder.Path().string());
    Type("txtTitle", "Movie");
    Type("txtVOBFolder", "dvd");
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB");
    Type("txtJavaPath", "java");
    Type("txtProjectXPath", "ProjectX.jar");
    Type("txtDGIndexPath", "DGIndex.exe");
    Type("txtDGDecodePath", "DGDecode.dll");
    Type("txtmpasourcePath", "mpasource.dll");
    Type("txtVirtualDubFolder", folder / "VirtualDub");
    Type("txtVirtualDubConfiguration", folder / "x264.vcf");
    for (const auto& [box, text] : {std::pair{"txtTop", "8"},
                                    {"txtBottom", "8"},
                                    {"txtLeft", "0"},
                                    {"txtRight", "0"},
                                    {"txtStartOffset", "25"},
                                    {"txtStopOffset", "50"},
                                    {"txtARInput", "1"},
                                    {"txtAROutput", "1"}})
        Type(box, text);
    Tick("cckSimulate");
    Tick("cckRunCompression");
    Choose("optAC3");
    Choose("OptionSuspend");
    view.checkAnswers = {true}; // the configuration holds no placeholder: start all the same

    Click("cmdStart");
    ASSERT_EQ(view.checkReports.size(), 1u);
    EXPECT_TRUE(view.checkReports[0].asksToGoOn);
    EXPECT_THAT(view.checkReports[0].text, HasSubstr("no crop or resize placeholder"));

    const std::string work = In(folder.Path().string(), "Movie");
    const std::string commands = ReadBytes(In(work, "CommandLines.txt"));
    EXPECT_THAT(commands, StartsWith(R"("java" -jar "ProjectX.jar")"));
    EXPECT_THAT(commands, HasSubstr(In("dvd", "VTS_01_2.VOB")));
    EXPECT_THAT(commands, HasSubstr("\r\n\"DGIndex.exe\" -IF=["));
    EXPECT_THAT(ReadBytes(In(work, "virtualdub.avs")), HasSubstr("ProjectXOut.ac3"));
    const std::string jobs = ReadBytes(In(folder / "VirtualDub", "VirtualDub.jobs"));
    EXPECT_THAT(jobs, HasSubstr("Movie.avi"));
    EXPECT_THAT(jobs, HasSubstr("SetCompression(0x34363278"));
    EXPECT_THAT(jobs, HasSubstr("SetRange(1000,2000)"));
    EXPECT_THAT(services.endActions, IsEmpty())
        << "a simulated run never puts the machine to sleep";
    EXPECT_TRUE(view.countdowns.empty()) << "nor counts down to it";
    EXPECT_EQ(view.pumps, 0) << "a simulated run starts no tool";
    EXPECT_TRUE(services.awakeAsked.empty()) << "nor keeps the machine awake";
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 simulated");
}

// Start checks the job before anything runs: a job that the run would fail on gets the
// check's box, which tells every problem by its field's label, and nothing is written,
// started or put to sleep.
TEST_F(StartTest, AJobThatTheCheckStopsGetsTheBoxAndNothingRuns) {
    Tick("cckRunDemultiplexing");
    Tick("cckRunReindexing");
    Tick("cckRunCompression");
    Choose("OptionSuspend");
    Type("txtOutputFolder", folder.Path().string());
    Click("cmdStart");

    ASSERT_EQ(view.checkReports.size(), 1u);
    const CheckReport& report = view.checkReports[0];
    EXPECT_EQ(report.title, "Kestrova");
    EXPECT_EQ(report.icon, CheckReport::Icon::Warning);
    EXPECT_FALSE(report.asksToGoOn);
    EXPECT_EQ(report.text,
              "The run cannot start:\n\n"
              "\u2022 Title is empty\n"
              "\u2022 No VOB files are chosen: choose them with the VOB Files Folder's browse "
              "button\n"
              "\u2022 Java.exe Full File Name is empty\n"
              "\u2022 ProjectX.jar Full File Name is empty\n"
              "\u2022 DGIndex.exe Full File Name is empty\n"
              "\u2022 DGDecode.dll Full File Name is empty\n"
              "\u2022 mpasource.dll Full File Name is empty\n"
              "\u2022 VirtualDub Folder is empty\n"
              "\u2022 Aspect Ratio Input is empty\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_THAT(view.captions, IsEmpty());
    EXPECT_THAT(services.endActions, IsEmpty());
}

// A box of warnings alone asks; No starts nothing.
TEST_F(StartTest, NoToTheWarningsStartsNothing) {
    WriteBytes(folder / "plain.vcf", "VirtualDub.audio.SetSource(1);\r\n");
    Type("txtOutputFolder", folder.Path().string());
    Type("txtTitle", "Movie");
    Type("txtVirtualDubFolder", folder.Path().string());
    Type("txtVirtualDubConfiguration", folder / "plain.vcf");
    Type("txtARInput", "1");
    Tick("cckSimulate");
    view.checkAnswers = {false};
    Click("cmdStart");
    ASSERT_EQ(view.checkReports.size(), 1u);
    EXPECT_TRUE(view.checkReports[0].asksToGoOn);
    EXPECT_FALSE(std::filesystem::exists(folder / "Movie"));
    EXPECT_THAT(view.captions, IsEmpty());
}

TEST_F(StartTest, WithNothingTickedStartSaysThatThereIsNothingToDo) {
    Click("cmdStart");
    ASSERT_EQ(view.checkReports.size(), 1u);
    EXPECT_EQ(view.checkReports[0].text,
              "There is nothing to do: tick Run demultiplexing, Run reindexing or Run compression, "
              "or Simulate and write commands.");
    EXPECT_EQ(view.checkReports[0].icon, CheckReport::Icon::Information);
    EXPECT_THAT(view.captions, IsEmpty());
}

// A form set up for a run whose demultiplexer is the Java stand-in, with everything that
// stage needs.
class ToolRunTest : public StartTest {
protected:
    ToolRunTest() {
        std::filesystem::create_directory(folder.Path() / "out");
        std::filesystem::create_directory(folder.Path() / "dvd");
        WriteBytes(In(folder / "dvd", "VTS_01_1.VOB"), "");
        WriteBytes(folder / "ProjectX.jar", "");
        Type("txtOutputFolder", folder / "out");
        Type("txtTitle", "Movie");
        Type("txtVOBFolder", folder / "dvd");
        form.SetVobSelection("VTS_01_1.VOB");
        Type("txtJavaPath", java);
        Type("txtProjectXPath", folder / "ProjectX.jar");
        Type("txtVirtualDubFolder", folder.Path().string());
        Type("txtARInput", "1");
        Type("txtAROutput", "1");
        Tick("cckRunDemultiplexing");
    }

    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
};

// While a tool runs the form goes on answering its events, and the steps after the tool take
// what was typed meanwhile.
TEST_F(ToolRunTest, WhileAToolRunsTheFormAnswersItsEvents) {
    bool typedDuringTheRun = false;
    view.duringPump.push_back([&] {
        typedDuringTheRun = std::filesystem::exists(folder / "out/Movie") &&
                            !std::filesystem::exists(In(folder / "out/Movie", "CommandLines.txt"));
        Type("txtTitle", "Late");
        form.CharacterInput(Position("txtTitle"));
    });
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_TRUE(typedDuringTheRun);
    EXPECT_FALSE(form.HasAttention("txtTitle"));
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Late.avi"));
    EXPECT_FALSE(form.Running());
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:00");
}

TEST_F(ToolRunTest, AStartDuringARunDoesNothing) {
    view.duringPump.push_back([&] {
        Type("txtTitle", "");
        Click("cmdStart");
    });
    Click("cmdStart");
    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_THAT(view.checkReports, IsEmpty()) << "no box over a run";
}

// Abort answered inside the run, here in the write of the job list, ends the run there: the
// caption says so, and no tool and no end action follow. A folder where the job list belongs
// is what only the run meets.
TEST_F(ToolRunTest, AnAbortInsideTheRunEndsIt) {
    Choose("OptionSuspend");
    std::filesystem::create_directory(folder.Path() / "VirtualDub.jobs");
    testing::ScriptedBox box({AutoErrorHandler::Abort});
    Click("cmdStart");

    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_THAT(box.Shown()[0].text, HasSubstr("procedure WriteFile"));
    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(In(folder / "out/Movie", "CommandLines.txt")));
    EXPECT_TRUE(services.endActions.empty());
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 stopped");
}

// An event handled while the tool runs is the user's own business: an Abort answered for it
// ends that event's handler, and the run goes on to its end.
TEST_F(ToolRunTest, AnAbortInAnEventDuringTheRunLeavesTheRunGoingOn) {
    services.fileAnswers.push_back(In(folder / "missing", "saved.ini"));
    services.settingsFile = folder / "settings.ini";
    testing::ScriptedBox box({AutoErrorHandler::Abort});
    view.duringPump.push_back([&] { form.Click(Position("cmdSave")); });
    Click("cmdStart");

    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_THAT(box.Shown()[0].text, HasSubstr("procedure cmdSave_Click"));
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Movie.avi"));
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:00");
}

// Closing the window while a tool runs asks first. Stop ends the tool now, and the run with
// it: nothing after it runs behind a window that is gone; the settings are stored and the
// window closes. Cancel keeps the window and the run, which goes on to its end.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunAsksToStopIt) {
    for (const bool stop : {true, false}) {
        std::filesystem::remove_all(folder.Path() / "out/Movie");
        std::filesystem::remove(folder / "VirtualDub.jobs");
        Choose("OptionSuspend");
        services.endActions.clear();
        // A tool that ends only when it is stopped, for Stop.
        standins::Control(java, stop ? "behaviour=hang\n" : "");
        view.questions.clear();
        int stores = 0;
        services.onUnload = [&] { ++stores; };
        view.stopAnswers = {stop};
        std::optional<bool> closes;
        view.duringPump.push_back([&] {
            EXPECT_TRUE(form.Running());
            // Once the tool runs: it records its call first.
            const size_t calls = stop ? 1 : 2;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (standins::Calls(java).size() < calls &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            closes = form.CloseRequested();
        });
        Click("cmdStart");

        EXPECT_THAT(view.questions,
                    ElementsAre("A conversion is running (Demultiplexing). Stop it and close?"));
        EXPECT_EQ(closes, stop);
        EXPECT_EQ(ReadBytes(In(folder / "out/Movie", "Kestrova.log"))
                          .find("Java ended without an exit code") != std::string::npos,
                  stop)
            << "the tool was stopped";
        EXPECT_EQ(stores, stop ? 1 : 0) << "the close stores the settings";
        EXPECT_EQ(std::filesystem::exists(folder / "VirtualDub.jobs"), !stop);
        EXPECT_EQ(std::filesystem::exists(In(folder / "out/Movie", "virtualdub.avs")), !stop);
        EXPECT_TRUE(services.endActions.empty());
        EXPECT_EQ(!view.countdowns.empty() && view.countdowns.back().shown, !stop)
            << "a run that went on counts down to its end action";
        EXPECT_FALSE(form.Running());
    }
    EXPECT_EQ(testing::standins::Calls(java).size(), 2u);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:00") << "the run went on";
}

// Without a run the window closes at once, with the settings stored; the system's session
// may end.
TEST_F(StartTest, ClosingWithoutARunAsksNothing) {
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    EXPECT_EQ(form.SessionEndHeldBy(), std::nullopt);
    EXPECT_TRUE(form.CloseRequested());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(stores, 1);
}

// The system's session ending during a run: it is held up with the run's stage for the user to
// decide; when it ends anyway the tool is stopped and the settings are stored.
TEST_F(ToolRunTest, TheSessionEndingDuringARunIsHeldUpAndEndsTheToolWhenItEnds) {
    standins::Control(java, "behaviour=hang\n");
    std::optional<std::string> heldBy;
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    view.duringPump.push_back([&] {
        heldBy = form.SessionEndHeldBy();
        form.SessionEnds();
    });
    Click("cmdStart");

    EXPECT_EQ(heldBy, "A conversion is running (Demultiplexing).");
    EXPECT_TRUE(view.questions.empty()) << "the system asks, not the window";
    EXPECT_THAT(ReadBytes(In(folder / "out/Movie", "Kestrova.log")),
                HasSubstr("Java ended without an exit code"));
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "VirtualDub.jobs"));
}

// A whole run with the three stand-ins, which take their time, on a clock that runs 40 times
// as fast as real time.
class WholeRunTest : public ToolRunTest {
protected:
    static constexpr int kClockSpeed = 40;

    WholeRunTest() {
        Type("txtDGIndexPath", dgIndex);
        // The frame server's plug-ins, which only the compressor's stand-in would read.
        WriteBytes(folder / "DGDecode.dll", "");
        WriteBytes(folder / "mpasource.dll", "");
        Type("txtDGDecodePath", folder / "DGDecode.dll");
        Type("txtmpasourcePath", folder / "mpasource.dll");
        // The demultiplexer's stand-in writes the names into its video stream, which the index
        // then covers.
        for (const char* name : {"VTS_01_2.VOB", "VTS_01_3.VOB"})
            WriteBytes(In(folder / "dvd", name), "");
        form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB;VTS_01_3.VOB");
        Tick("cckRunReindexing");
        Tick("cckRunCompression");
        services.clockSpeed = kClockSpeed;
    }

    // The per cents that the captions show for stage, in order, with the real time each came.
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>>
    PerCents(const std::string& stage) const {
        std::vector<std::pair<int, std::chrono::steady_clock::time_point>> shown;
        const std::string start = "Kestrova \u2013 " + stage + " ";
        for (size_t i = 0; i < view.captions.size(); ++i) {
            const std::string& caption = view.captions[i];
            const size_t percent = caption.find(" %");
            if (caption.rfind(start, 0) == 0 && percent != std::string::npos)
                shown.emplace_back(std::stoi(caption.substr(start.size())), view.captionTimes[i]);
        }
        return shown;
    }
    // When the captions first named the stage.
    std::chrono::steady_clock::time_point Began(const std::string& stage) const {
        for (size_t i = 0; i < view.captions.size(); ++i)
            if (view.captions[i].rfind("Kestrova \u2013 " + stage, 0) == 0)
                return view.captionTimes[i];
        return {};
    }

    const std::string dgIndex =
        testing::standins::Install(testing::standins::kDGIndex, folder.Path(), "DGIndex");
    const std::string virtualDub =
        testing::standins::Install(testing::standins::kVirtualDub, folder.Path(), "VirtualDub.exe");
};

TEST_F(WholeRunTest, ThePerCentsRiseAndTheTimeLeftComesOnceTheStageIsSteady) {
    // The wait wakes for the caption once a second of real time, so each stage shows a few.
    testing::standins::Control(java, "seconds=2\n");
    testing::standins::Control(dgIndex, "seconds=2\npictures=500\n");
    testing::standins::Control(virtualDub, "seconds=2\n");
    Click("cmdStart");

    for (const std::string stage : {"Demultiplexing", "Indexing", "Compressing"}) {
        const auto shown = PerCents(stage);
        ASSERT_GE(shown.size(), 2u) << stage;
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(shown[i].first, shown[i - 1].first) << stage;
        EXPECT_GE(shown.back().first, 40) << stage;
        // No time left in the stage's first 30 s of the clock; some once it is steady.
        bool left = false;
        for (size_t i = 0; i < view.captions.size(); ++i) {
            const std::string& caption = view.captions[i];
            if (caption.rfind("Kestrova \u2013 " + stage, 0) != 0 ||
                caption.find(" left") == std::string::npos)
                continue;
            left = true;
            EXPECT_GE((view.captionTimes[i] - Began(stage)) * kClockSpeed, std::chrono::seconds(29))
                << caption;
        }
        EXPECT_TRUE(left) << stage;
    }
    EXPECT_THAT(view.captions.back(), StartsWith("Kestrova \u2013 finished in "));
    EXPECT_EQ(view.taskbar.back(), TaskbarProgress{});
    EXPECT_THAT(services.awakeAsked, ElementsAre("Converting Movie"));
    EXPECT_EQ(services.awakeHeld, 0);
}

// The compressor exits 0 with its job failed: the run ends as failed, in its words, and red.
TEST_F(WholeRunTest, ACompressorThatFailsWithExitCodeZeroEndsTheRunAsFailed) {
    testing::standins::Control(virtualDub, "job=fail\n");
    Click("cmdStart");
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 compression failed: Out of disk space.");
    EXPECT_EQ(view.taskbar.back().state, TaskbarProgress::State::Failed);
}

// The machine is kept awake while the tools work, and no longer once the end action comes.
TEST_F(ToolRunTest, TheMachineIsKeptAwakeWhileTheToolsWork) {
    Choose("OptionSuspend");
    int heldDuringTheRun = -1;
    view.duringPump.push_back([&] { heldDuringTheRun = services.awakeHeld; });
    Click("cmdStart");
    EXPECT_EQ(heldDuringTheRun, 1);
    EXPECT_THAT(services.awakeAsked, ElementsAre("Converting Movie"));
    EXPECT_EQ(services.awakeHeld, 0) << "released before the countdown to the end action";
    ASSERT_EQ(view.countdowns.size(), 1u);
    EXPECT_TRUE(view.countdowns.back().shown);
}

// A handler that stops the tool ends it at once, with what it started, and the run goes on
// with its next step as after a time limit.
TEST_F(ToolRunTest, StoppingTheToolDuringARunEndsItAndTheRunGoesOn) {
    standins::Control(java, "behaviour=hang\n");
    view.duringPump.push_back([&] {
        // Once the tool runs: it records its call first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (standins::Calls(java).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        form.StopRunningTool();
    });
    const auto started = std::chrono::steady_clock::now();
    Click("cmdStart");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(standins::Calls(java).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "VirtualDub.jobs")) << "the run did not go on";
    EXPECT_EQ(view.captions.back(),
              "Kestrova \u2013 no ProjectXOut.m2v, ProjectXOut.mpv or ProjectXOut.m1v after "
              "demultiplexing");
    const std::string log = ReadBytes(In(folder / "out/Movie", "Kestrova.log"));
    EXPECT_THAT(log, HasSubstr("Kestrova: Java ended without an exit code"));
}

} // namespace
} // namespace kestrova::form
