// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/file_filter.h"
#include "form/selected_options.h"
#include "support/error_info.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace kestrova::ui::win32 {
namespace {

using ::testing::ElementsAre;
using testing::WindowDriver;

// Drives the real main window both ways: through the calls the form makes on it, and through
// clicks, keys and messages as a user or the system sends them. The results are read from the
// controls, from the form and from the scripted services, which record the dialogs asked for.
// Window calls take a control's position, which At finds from its name, while the driver's helpers
// take the name itself. Answers for dialogs must be queued in services before the click or key
// that asks for them.
int At(const char* name) {
    return form::MainFormPosition(name);
}

class ViewTest : public ::testing::Test, public WindowDriver {
protected:
    // Gives one name for each option group, that of OptionNothing first and that of optMPA second.
    // A group with no selection gives an empty text, so the two places never shift.
    std::vector<std::string> Selected() {
        return testing::SelectedOptions([this](const char* option) { return Checked(option); });
    }
};

TEST_F(ViewTest, CarriesOutWhatTheFormAsks) {
    // The dash lies outside ASCII, so the text comes back whole only if both conversions, to the
    // control's wide text and back, are right.
    window.SetText(At("txtTitle"), "Der dritte Mann – 1949");
    EXPECT_EQ(Text("txtTitle"), "Der dritte Mann – 1949");
    EXPECT_EQ(window.Text(At("txtTitle")), "Der dritte Mann – 1949");

    // 2 is the grey state, 1 ticked and 0 clear. The control is asked directly too, so that the
    // window cannot merely remember the number.
    window.SetCheckState(At("cckSimulate"), 2);
    EXPECT_EQ(::SendMessageW(Control("cckSimulate"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 2);
    window.SetCheckState(At("cckSimulate"), 1);
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 1);
    // A state out of range is refused before anything changes: the box keeps its 1.
    EXPECT_THROW(window.SetCheckState(At("cckSimulate"), 3), Failure);
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 1);

    window.SetToolTip(At("txtVOBFolder"), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(testing::ShownToolTip(window, At("txtVOBFolder")), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(window.Handle(), reinterpret_cast<form::WindowHandle>(window.Window()));

    window.SetCaption("Kestrova - Demultiplexing");
    EXPECT_EQ(TextOf(window.Window()), "Kestrova - Demultiplexing");
}

TEST_F(ViewTest, TheToolTipsAreMadeWhenThePointerFirstMovesOverTheWindow) {
    EXPECT_TRUE(testing::ToolTipWindowsOf(window).empty()) << "made before the pointer came";
    window.SetToolTip(At("txtVOBFolder"), "VTS_01_1.VOB;VTS_01_2.VOB");

    // A move that is no pointer's (a click's cursor request) makes none.
    ::SendMessageW(window.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Window()),
                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_TRUE(testing::ToolTipWindowsOf(window).empty());

    // The first move makes the tool-tip control and the second, over another control, must find it
    // already made.
    testing::MovePointerOver(window, At("txtTitle"));
    testing::MovePointerOver(window, At("Frame1"));
    EXPECT_EQ(testing::ToolTipWindowsOf(window).size(), 1u) << "one tool-tip control, made once";
    // This text was set before the tool-tip control existed, so the window has to keep it until
    // then. The change below must reach the control that now exists.
    EXPECT_EQ(testing::ShownToolTip(window, At("txtVOBFolder")), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(testing::ShownToolTip(window, At("Frame1")), "Before Aspect Ratio Filter");
    window.SetToolTip(At("txtVOBFolder"), "VTS_02_1.VOB");
    EXPECT_EQ(testing::ShownToolTip(window, At("txtVOBFolder")), "VTS_02_1.VOB");
}

// Code sets the tick of the button asked, never one of the other group; whatever the system
// does to the rest of the same group, the form clears it anyway.
TEST_F(ViewTest, SelectingFromCodeSetsTheButtonAskedAndClearingMayLeaveAGroupEmpty) {
    // optMPA is selected at the start. It is cleared explicitly because the test does not count on
    // the selection of optWav doing so.
    window.SetSelected(At("optMPA"), false);
    window.SetSelected(At("optWav"), true);
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optWav"));
    // A settings file may leave a group without any selection.
    window.SetSelected(At("optWav"), false);
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", ""));
    EXPECT_TRUE(mainForm.HasAttention("frmEndOptions")) << "code chose, not the user";
}

TEST_F(ViewTest, ClicksKeepTheTwoOptionGroupsApart) {
    Click("optAC3_2");
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optAC3_2"));
    Click("OptionSuspend");
    EXPECT_THAT(Selected(), ElementsAre("OptionSuspend", "optAC3_2"));
    // Unlike a selection from code, a user's click takes the attention mark off the group.
    EXPECT_FALSE(mainForm.HasAttention("frmEndOptions"));
}

TEST_F(ViewTest, TheArrowKeysMoveOnlyWithinAGroup) {
    std::vector<std::vector<std::string>> seen;
    // With no keys this only moves the focus. The presses below name no control, so each arrow
    // goes to the button that the one before it reached.
    Press("OptionNothing", {});
    for (int step = 0; step < 3; ++step) {
        Press(nullptr, {{VK_DOWN}});
        seen.push_back(Selected());
    }
    // Three steps down go round the whole group and end at OptionNothing again, without leaving
    // for the other group, where optMPA stays selected.
    EXPECT_THAT(seen, ElementsAre(ElementsAre("OptionSuspend", "optMPA"),
                                  ElementsAre("OptionHibernate", "optMPA"),
                                  ElementsAre("OptionNothing", "optMPA")));
    EXPECT_FALSE(mainForm.HasAttention("frmEndOptions")) << "a choice by keyboard";

    Press("optMPA", {{VK_UP}});
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optWav"));
}

TEST_F(ViewTest, AClickOnACheckBoxTicksOrClearsButNeverGreys) {
    // The states run 2, 1, 0, 1. The system's automatic three-state box would go from 2 to 0 and
    // from 1 to 2, so the window has to choose the next state itself.
    window.SetCheckState(At("cckSimulate"), 2);
    Click("cckSimulate");
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 1);
    Click("cckSimulate");
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 0);
    Press("cckSimulate", {{VK_SPACE}});
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 1);
}

// Every button's click reaches its handler, seen here by the dialog each one asks for.
TEST_F(ViewTest, EveryButtonReachesItsHandler) {
    // One answer for each dialog the five buttons open: two for folders and three for files.
    services.folderAnswers = {"", ""};
    services.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    Click("cmdBrowseVOBFolder");
    Click("cmdBrowseOutputFolder");
    Click("cmdBrowseVirtualDubConfiguration");
    Click("cmdLoad");
    Press("cmdSave", {{VK_SPACE}});
    EXPECT_EQ(services.foldersAsked.size(), 2u);
    const auto main = reinterpret_cast<form::WindowHandle>(window.Window());
    EXPECT_THAT(services.folderOwners, ElementsAre(main, main)) << "the dialogs' owner";
    std::vector<std::string> filters;
    // The first pattern of its filter shows which button asked. Load and Save both use *.ini, so
    // only the number and order of the requests tell them apart here.
    for (const form::FileRequest& request : services.filesAsked)
        filters.push_back(form::FileFilters(request.filter).front().pattern);
    EXPECT_THAT(filters, ElementsAre("*.vcf", "*.ini", "*.ini"));
}

// Enter presses the button that has the focus and nothing else; Escape presses nothing.
TEST_F(ViewTest, EnterPressesTheFocusedButtonOnly) {
    // One answer is enough, since only the last Enter, on cmdLoad, may open a dialog.
    services.fileAnswers = {std::nullopt};
    Press("txtTitle", {{VK_RETURN}});
    Press("cckSimulate", {{VK_RETURN}});
    Press("cmdLoad", {{VK_ESCAPE}});
    EXPECT_TRUE(services.filesAsked.empty());
    Press("cmdLoad", {{VK_RETURN}});
    EXPECT_EQ(services.filesAsked.size(), 1u);
}

// Alt with a label's underlined letter gives its control the focus; an option group takes it
// at its selected button, which stays the one selected.
TEST_F(ViewTest, AccessKeysReachTheirControls) {
    // Another button than the one selected at the start, so that Alt+Y has to look for the current
    // selection.
    mainForm.SetSelected(At("optAC3_2"), true);
    const std::pair<WORD, const char*> keys[] = {
        {'T', "txtTitle"},
        {'V', "txtVOBFolder"},
        {'F', "txtOutputFolder"},
        {'J', "txtJavaPath"},
        {'X', "txtProjectXPath"},
        {'G', "txtDGIndexPath"},
        {'N', "txtDGDecodePath"},
        {'M', "txtmpasourcePath"},
        {'Y', "optAC3_2"},
        {'D', "txtVirtualDubFolder"},
        {'C', "txtVirtualDubConfiguration"},
        {'P', "txtTop"},
        {'E', "txtLeft"},
        {'H', "txtRight"},
        {'B', "txtBottom"},
        {'R', "txtStartOffset"},
        {'O', "txtStopOffset"},
        {'I', "txtARInput"},
        {'U', "txtAROutput"},
    };
    for (const auto& [key, control] : keys) {
        // Each key starts from cmdStart. A key without effect leaves the focus there and fails,
        // instead of passing on the place the key before it reached.
        Press("cmdStart", {{VK_MENU, key}});
        EXPECT_EQ(::GetFocus(), Control(control)) << static_cast<char>(key);
    }
    // An option button that gets the focus can become selected by that alone, so the selection is
    // checked again after Alt+Y.
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optAC3_2"));
    services.fileAnswers = {std::nullopt, std::nullopt};
    // L and A belong to buttons, so these keys press them instead of only moving the focus, and
    // each press uses up one answer.
    Press("txtTitle", {{VK_MENU, 'L'}, {VK_MENU, 'A'}});
    ASSERT_EQ(services.filesAsked.size(), 2u) << "Load, then Save";
    EXPECT_EQ(services.filesAsked[1].kind, form::FileRequest::Save);
}

TEST_F(ViewTest, WhatTheFormLeavesForLaterRunsOnceTheHandlerHasReturned) {
    std::vector<int> order;
    // Queued first but run second: Later must not call the function at once, only when the waiting
    // messages are handled.
    window.Later([&] { order.push_back(2); });
    order.push_back(1);
    HandleWaitingMessages();
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(ViewTest, TheWaitHandlesEventsAsTheyComeUntilAHandleIsSignalledOrItsTime) {
    using std::chrono::milliseconds;
    // Manual-reset and not signalled, so the first wait can end only by its time.
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool handled = false;
    window.Later([&] { handled = true; });
    auto start = std::chrono::steady_clock::now();
    // The work left by Later runs inside the wait but must not end it, hence the lower bound of
    // the full 100 milliseconds.
    window.HandleEventsUntil({event}, platform::WaitClock::now() + milliseconds(100));
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(handled);
    EXPECT_GE(spent, milliseconds(100));
    EXPECT_LT(spent, milliseconds(1000));

    // The event is set by work the wait itself runs, so the wait has to look at its handles again
    // after handling messages. With a limit of 10 seconds, an end within one second can only come
    // from the handle.
    window.Later([&] { ::SetEvent(event); });
    start = std::chrono::steady_clock::now();
    window.HandleEventsUntil({event}, platform::WaitClock::now() + milliseconds(10000));
    spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, milliseconds(1000)) << "the signalled handle did not end the wait";
    ::CloseHandle(event);
}

TEST_F(ViewTest, TheCloseBoxStoresTheSettingsAndTheWindowGoes) {
    int stores = 0;
    // Counted instead of flagged, because closing passes through several messages and the settings
    // must be stored exactly once.
    services.onUnload = [&] { ++stores; };
    ::SendMessageW(window.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(stores, 1);
    // WM_CLOSE was sent, not posted, so the window is already destroyed here and must have dropped
    // its handle.
    EXPECT_EQ(window.Window(), nullptr);
}

TEST_F(ViewTest, TheEndOfTheSessionStoresTheSettings) {
    int stores = 0;
    // A program may be ended as soon as it has answered WM_ENDSESSION, so the storing must be
    // finished before the send returns.
    services.onUnload = [&] { ++stores; };
    ::SendMessageW(window.Window(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(stores, 1);
}

// Refuses the making of the window's Start button while it lives.
class RefusedStartButton {
public:
    // Hooks the current thread only, so the window must be made on the thread that made this
    // object.
    RefusedStartButton()
        : hook_(::SetWindowsHookExW(WH_CBT, Refuse, nullptr, ::GetCurrentThreadId())) {}
    ~RefusedStartButton() { ::UnhookWindowsHookEx(hook_); }
    RefusedStartButton(const RefusedStartButton&) = delete;
    RefusedStartButton& operator=(const RefusedStartButton&) = delete;

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            // A nonzero answer to HCBT_CREATEWND makes CreateWindowExW fail and return null, which
            // is how the refusal reaches the main window.
            const CREATESTRUCTW* made = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            // The name can be null or an atom instead of a pointer to text, and must not be read
            // as a string then.
            if (!IS_INTRESOURCE(made->lpszName) && std::wstring_view(made->lpszName) == L"&Start")
                return 1;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

// A window whose making fails goes with the failure: none is left behind pointing at the
// object that never came to be.
TEST(MainWindowTest, AWindowThatCannotBeMadeLeavesNoWindowBehind) {
    testing::ScriptedServices services;
    {
        RefusedStartButton refused;
        EXPECT_THROW(MainWindow window(services.Services()), std::runtime_error);
    }
    // Searched by class alone, so a window left behind is found whatever its title.
    EXPECT_EQ(::FindWindowW(L"KestrovaMainForm", nullptr), nullptr);
}

} // namespace
} // namespace kestrova::ui::win32
