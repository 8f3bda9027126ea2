#include "common/native_path.h"
#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "tools/standins.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova::ui::win32 {
namespace {

using ::testing::HasSubstr;
using testing::In;
using ::testing::IsEmpty;
using testing::ReadBytes;
using testing::TempFolder;

class StartTest : public ::testing::Test, public testing::WindowDriver {
protected:
    StartTest() {
        std::filesystem::create_directory(folder.Path() / "out");
        std::filesystem::create_directory(folder.Path() / "dvd");
        testing::WriteBytes(In(folder / "dvd", "VTS_01_1.VOB"), "");
        testing::WriteBytes(folder / "ProjectX.jar", "");
        SetText("txtOutputFolder", folder / "out");
        SetText("txtTitle", "Movie");
        SetText("txtVOBFolder", folder / "dvd");
        mainForm.SetVobSelection("VTS_01_1.VOB");
        SetText("txtVirtualDubFolder", folder.Path().string());
        SetText("txtARInput", "1");
        SetText("txtAROutput", "1");
    }

    TempFolder folder;
    testing::ScriptedBox box;
};

TEST_F(StartTest, AClickOnStartWithSimulateTickedWritesTheThreeFiles) {
    SetText("txtJavaPath", folder / "java.exe");
    Click("cckSimulate");
    Click("cckRunDemultiplexing");
    Click("cmdStart");

    const std::string work = In(folder / "out", "Movie");
    EXPECT_THAT(ReadBytes(In(work, "CommandLines.txt")), HasSubstr("java.exe"));
    EXPECT_THAT(ReadBytes(In(work, "virtualdub.avs")), HasSubstr("MPEG2Source("));
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Movie.avi"));
    EXPECT_THAT(box.Shown(), IsEmpty());
}

// A run whose demultiplexer is the Java stand-in: the window handles its messages meanwhile.
class ToolRunTest : public StartTest {
protected:
    ToolRunTest() {
        SetText("txtJavaPath", java);
        SetText("txtProjectXPath", folder / "ProjectX.jar");
        Click("cckRunDemultiplexing");
    }

    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
};

// Keys typed while the tool runs reach the box and the form, and the steps after the tool
// take the new text.
TEST_F(ToolRunTest, WhileAToolRunsTheWindowTakesTyping) {
    ::SendMessageW(Control("txtTitle"), EM_SETSEL, 5, 5);
    ::PostMessageW(Control("txtTitle"), WM_CHAR, L'2', 1);
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_FALSE(mainForm.HasAttention("txtTitle"));
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Movie2.avi"));
}

// The close box during a run ends the run with its tool and stores the settings once.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunEndsTheRunWithItsTool) {
    Click("OptionSuspend");
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    ::PostMessageW(window.Window(), WM_CLOSE, 0, 0);
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "VirtualDub.jobs"));
    EXPECT_TRUE(services.endActions.empty());
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(window.Window(), nullptr);
}

} // namespace
} // namespace kestrova::ui::win32
