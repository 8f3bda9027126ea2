#include "ui/main_form.h"

#include "common/temp_folder.h"
#include "scripted_desktop.h"
#include "tools/standins.h"
#include "ui/background.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::ScriptedDesktop;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::WindowDriver;
using testing::WriteBytes;

TEST(StartTest, ASimulatedRunWritesTheThreeFilesFromTheWindowsValues) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "VirtualDub");
    WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression(0x34363278,0,10000,0);\r\n");
    ScriptedDesktop desktop;
    MainForm form(desktop.Services());
    form.show();
    WindowDriver window(form);

    window.SetText("txtOutputFolder", folder.Path().string());
    window.SetText("txtTitle", "Movie");
    window.SetText("txtVOBFolder", "/media/dvd/VIDEO_TS");
    window.Box("txtVOBFolder").setToolTip("VTS_01_1.VOB;VTS_01_2.VOB");
    window.SetText("txtJavaPath", "/usr/bin/java");
    window.SetText("txtProjectXPath", "/opt/ProjectX.jar");
    window.SetText("txtDGIndexPath", "/opt/DGIndex.exe");
    window.SetText("txtDGDecodePath", "/opt/DGDecode.dll");
    window.SetText("txtmpasourcePath", "/opt/mpasource.dll");
    window.SetText("txtVirtualDubFolder", folder / "VirtualDub");
    window.SetText("txtVirtualDubConfiguration", folder / "x264.vcf");
    for (const auto& [box, text] : {std::pair{"txtTop", "8"},
                                    {"txtBottom", "8"},
                                    {"txtLeft", "0"},
                                    {"txtRight", "0"},
                                    {"txtStartOffset", "25"},
                                    {"txtStopOffset", "50"},
                                    {"txtARInput", "1"},
                                    {"txtAROutput", "1"}})
        window.SetText(box, text);
    QTest::mouseClick(form.findChild<QCheckBox*>("cckSimulate"), Qt::LeftButton, {}, QPoint(6, 12));
    QTest::mouseClick(form.findChild<QCheckBox*>("cckRunCompression"), Qt::LeftButton, {},
                      QPoint(6, 12));
    form.findChild<QRadioButton*>("optAC3")->setChecked(true);
    form.findChild<QRadioButton*>("OptionSuspend")->setChecked(true);

    window.Click("cmdStart");

    const std::string work = folder / "Movie";
    const std::string commands = ReadBytes(work + "/CommandLines.txt");
    EXPECT_THAT(commands, StartsWith(R"("/usr/bin/java" -jar "/opt/ProjectX.jar")"));
    EXPECT_THAT(commands, HasSubstr("VTS_01_2.VOB"));
    EXPECT_THAT(commands, HasSubstr("/opt/DGIndex.exe"));
    EXPECT_THAT(ReadBytes(work + "/virtualdub.avs"), HasSubstr("/opt/DGDecode.dll"));
    const std::string jobs = ReadBytes(folder / "VirtualDub/VirtualDub.jobs");
    EXPECT_THAT(jobs, HasSubstr("Movie.avi"));
    EXPECT_THAT(jobs, HasSubstr("SetCompression(0x34363278"));
    EXPECT_THAT(desktop.endActions, ElementsAre(EndAction::Suspend));
}

// A window set up for a run whose demultiplexer is the Java stand-in.
class ToolRunTest : public ::testing::Test {
protected:
    ToolRunTest() {
        std::filesystem::create_directory(folder / "out");
        form.show();
        window.SetText("txtOutputFolder", folder / "out");
        window.SetText("txtTitle", "Movie");
        window.SetText("txtJavaPath", java);
        window.SetText("txtProjectXPath", folder / "ProjectX.jar");
        window.SetText("txtVirtualDubFolder", folder.Path().string());
        QTest::mouseClick(form.findChild<QCheckBox*>("cckRunDemultiplexing"), Qt::LeftButton, {},
                          QPoint(6, 12));
    }

    TempFolder folder;
    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
    ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
    WindowDriver window{form};
};

// The window goes on answering while a tool runs, and the steps after the tool take what was
// typed meanwhile.
TEST_F(ToolRunTest, WhileAToolRunsTheWindowAnswersItsEvents) {
    WriteBytes(folder / "x264.vcf", "VirtualDub.audio.SetSource(1);\r\n");
    window.SetText("txtVirtualDubConfiguration", folder / "x264.vcf");
    for (const char* box : {"txtTop", "txtBottom", "txtLeft", "txtRight"})
        window.SetText(box, "0");
    window.SetText("txtARInput", "1");
    window.SetText("txtAROutput", "1");

    bool typedDuringTheRun = false;
    QTimer::singleShot(0, [&] {
        typedDuringTheRun = std::filesystem::exists(folder / "out/Movie") &&
                            !std::filesystem::exists(folder / "out/Movie/CommandLines.txt");
        window.Box("txtTitle").selectAll();
        QTest::keyClicks(&window.Box("txtTitle"), "Late");
    });
    form.cmdStart_Click();

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_TRUE(typedDuringTheRun);
    EXPECT_NE(BackgroundColour(window.Box("txtTitle")), kAttentionColour);
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("/Movie/Late.avi"));
}

// Closing the window while a tool runs ends the run with that tool: nothing after it runs
// behind a window that is gone.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunEndsTheRunWithItsTool) {
    form.findChild<QRadioButton*>("OptionSuspend")->setChecked(true);

    int stores = 0;
    desktop.onUnload = [&] { ++stores; };
    QTimer::singleShot(0, [&] { form.close(); });
    form.cmdStart_Click();

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "out/Movie/virtualdub.avs"));
    EXPECT_FALSE(std::filesystem::exists(folder / "VirtualDub.jobs"));
    EXPECT_TRUE(desktop.endActions.empty());
    EXPECT_EQ(stores, 1) << "the close stored the settings";
}

} // namespace
} // namespace kestrova::ui
