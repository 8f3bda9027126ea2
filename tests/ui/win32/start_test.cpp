// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/native_path.h"
#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "dialog_driver.h"
#include "tools/standins.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::ui::win32 {
namespace {

using ::testing::HasSubstr;
using testing::In;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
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

// What the question box showed, and the texts of its buttons.
struct QuestionShown {
    std::string title;
    std::vector<std::string> texts;
};

// Answers the next question box with the button of that id, noting what it showed.
testing::DialogDriver AnswerQuestion(int button, QuestionShown& shown) {
    return testing::DialogDriver([button, &shown](HWND dialog) {
        shown.title = ui::win32::TextOf(dialog);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            shown.texts.push_back(ui::win32::TextOf(child));
        testing::PostClick(dialog, button);
    });
}

// The id of the question's Stop button.
constexpr int kStop = 100;

// The close box during a run asks first. Stop stops the tool and the run, stores the settings
// once and the window goes; Cancel keeps the window and the run, which goes on.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunAsksToStopIt) {
    for (const bool stop : {false, true}) {
        std::filesystem::remove(folder / "VirtualDub.jobs");
        // A tool that ends only when it is stopped, for Stop.
        testing::standins::Control(java, stop ? "behaviour=hang\n" : "");
        int stores = 0;
        services.onUnload = [&] { ++stores; };
        QuestionShown shown;
        const testing::DialogDriver driver = AnswerQuestion(stop ? kStop : IDCANCEL, shown);
        ::PostMessageW(window.Window(), WM_CLOSE, 0, 0);
        Click("cmdStart");

        EXPECT_TRUE(driver.Answered());
        EXPECT_EQ(shown.title, "Kestrova");
        EXPECT_THAT(shown.texts,
                    IsSupersetOf({"A conversion is running (Demultiplexing). Stop it and close?",
                                  "Stop", "Cancel"}));
        EXPECT_EQ(ReadBytes(In(folder / "out/Movie", "Kestrova.log"))
                          .find("Java ended without an exit code") != std::string::npos,
                  stop)
            << "the tool was stopped";
        EXPECT_EQ(stores, stop ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(folder / "VirtualDub.jobs"), !stop);
        EXPECT_EQ(window.Window() == nullptr, stop);
    }
}

// What Windows' session messages got as answers while the run's tool ran.
struct SessionAnswers {
    HWND window = nullptr;
    LRESULT mayEnd = TRUE;
    bool sent = false;
};
SessionAnswers* t_session = nullptr;

// Sends the session's messages from the wait's message loop, as Windows sends them while the
// tool runs: first the question, then the end, asked or not.
void CALLBACK SendSessionMessages(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    SessionAnswers& session = *t_session;
    session.mayEnd = ::SendMessageW(session.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    ::SendMessageW(session.window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    session.sent = true;
}

// Windows' question whether the session may end is answered no during a run, with the run's
// stage as the reason, so that Windows asks the user; when the session ends anyway the tool
// is stopped, the settings are stored and the window goes.
TEST_F(ToolRunTest, TheSessionEndingDuringARunIsHeldUpAndStopsTheToolWhenItEnds) {
    testing::standins::Control(java, "behaviour=hang\n");
    EXPECT_EQ(::SendMessageW(window.Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    SessionAnswers session{window.Window()};
    t_session = &session;
    ::SetTimer(nullptr, 0, 0, SendSessionMessages);
    Click("cmdStart");
    t_session = nullptr;

    EXPECT_TRUE(session.sent);
    EXPECT_EQ(session.mayEnd, FALSE);
    EXPECT_THAT(ReadBytes(In(folder / "out/Movie", "Kestrova.log")),
                HasSubstr("Java ended without an exit code"));
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "VirtualDub.jobs"));
    EXPECT_EQ(window.Window(), nullptr);
}

} // namespace
} // namespace kestrova::ui::win32
