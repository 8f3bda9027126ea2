// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "settings/program_copy_win32.h"
#include "ui/win32/desktop_services.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova::ui::win32 {
namespace {

using testing::BesideProgramCopy;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ReadBytes;

HWND ControlOf(const MainWindow& window, const char* name) {
    return window.Control(form::MainFormPosition(name));
}

// The program's own services; no run asks for an end action here.
form::MainFormServices ProgramServices() {
    return DesktopServices([](EndAction) { ADD_FAILURE() << "no end action expected"; });
}

// This runs in a copy of the test program in a temporary folder, which is then the program's
// folder: the default settings file is real there.
TEST(DefaultSettingsTest, TheSettingsAtCloseLandInKestrovaIniBesideTheProgram) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::string defaultFile = BesideProgramCopy::DefaultFile();
    ASSERT_FALSE(std::filesystem::exists(defaultFile));
    testing::ScriptedBox box;
    {
        MainWindow window(ProgramServices());
        window.Form().Form_Load();
        window.Show(SW_SHOWNORMAL);
        SetTextOf(ControlOf(window, "txtTitle"), "The Third Man");
        ::SendMessageW(ControlOf(window, "OptionSuspend"), BM_CLICK, 0, 0);
        ::SendMessageW(ControlOf(window, "cckSimulate"), BM_CLICK, 0, 0);
        ::SendMessageW(window.Window(), WM_CLOSE, 0, 0);
        ASSERT_EQ(window.Window(), nullptr);
    }
    const std::string stored = ReadBytes(defaultFile);
    EXPECT_THAT(stored, HasSubstr("[MainForm]\r\nOptionHibernate=0\r\nOptionSuspend=1\r\n"));
    EXPECT_THAT(stored, HasSubstr("cckSimulate=1\r\n"));
    EXPECT_THAT(stored, HasSubstr("txtTitle=The Third Man\r\n"));

    MainWindow next(ProgramServices());
    next.Form().Form_Load();
    EXPECT_EQ(TextOf(ControlOf(next, "txtTitle")), "The Third Man");
    EXPECT_EQ(::SendMessageW(ControlOf(next, "OptionSuspend"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(ControlOf(next, "OptionNothing"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_THAT(box.Shown(), IsEmpty());
}

// The libraries that only a dialog or the end of a run needs are loaded when it first comes
// (Wine loads COM's for any thread with windows, so that one is not asked here).
TEST(DefaultSettingsTest, AStartAndACloseBesideTheProgramLoadNoLibraryThatOnlyAButtonNeeds) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    testing::ScriptedBox box;
    for (int start = 0; start < 2; ++start) { // a new copy, then one with its settings file
        MainWindow window(ProgramServices());
        window.Form().Form_Load();
        window.Show(SW_SHOWNORMAL);
        ::SendMessageW(window.Window(), WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(std::filesystem::exists(BesideProgramCopy::DefaultFile()));
    for (const wchar_t* library : {L"shell32.dll", L"comdlg32.dll", L"powrprof.dll"})
        EXPECT_EQ(::GetModuleHandleW(library), nullptr)
            << std::filesystem::path(library).string() << " is loaded";
    EXPECT_THAT(box.Shown(), IsEmpty());
}

} // namespace
} // namespace kestrova::ui::win32
