#include "ui/background.h"

#include "common/temp_folder.h"
#include "tools/standins.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

namespace kestrova::ui {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;

// A window set up for a run whose demultiplexer is the Java stand-in, with everything that
// stage needs.
class ToolRunTest : public ::testing::Test, public testing::WindowDriver {
protected:
    ToolRunTest() {
        std::filesystem::create_directory(folder.Path() / "out");
        std::filesystem::create_directory(folder.Path() / "dvd");
        testing::WriteBytes(folder / "dvd/VTS_01_1.VOB", "");
        testing::WriteBytes(folder / "ProjectX.jar", "");
        SetText("txtOutputFolder", folder / "out");
        SetText("txtTitle", "Movie");
        SetText("txtVOBFolder", folder / "dvd");
        mainForm.SetVobSelection("VTS_01_1.VOB");
        SetText("txtJavaPath", java);
        SetText("txtProjectXPath", folder / "ProjectX.jar");
        SetText("txtVirtualDubFolder", folder.Path().string());
        SetText("txtARInput", "1");
        SetText("txtAROutput", "1");
        QTest::mouseClick(&Find<QCheckBox>("cckRunDemultiplexing"), Qt::LeftButton, {},
                          QPoint(6, 12));
    }

    TempFolder folder;
    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
};

// While a tool runs, Qt goes on delivering the window's events: the keys typed then reach the
// box and the form, and the steps after the tool take the new text.
TEST_F(ToolRunTest, WhileAToolRunsTheWindowTakesTyping) {
    QTimer::singleShot(0, [&] {
        Box("txtTitle").selectAll();
        QTest::keyClicks(&Box("txtTitle"), "Late");
    });
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_NE(BackgroundColour(Box("txtTitle")), kAttentionColour);
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Late.avi"));
}

// The window's close box during a run ends the run with its tool and stores the settings.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunEndsTheRunWithItsTool) {
    Find<QRadioButton>("OptionSuspend").setChecked(true);
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    QTimer::singleShot(0, [&] { window.close(); });
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "VirtualDub.jobs"));
    EXPECT_TRUE(services.endActions.empty());
    EXPECT_EQ(stores, 1);
}

} // namespace
} // namespace kestrova::ui
