// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/check_report_box.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "dialog_driver.h"
#include "ui/win32/window_text.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace kestrova::ui::win32 {
namespace {

using testing::DialogDriver;
using ::testing::IsEmpty;
using testing::PostClick;
using testing::PostKey;

// The box's child windows that show text, by their text.
std::map<std::string, HWND> ChildrenOf(HWND box) {
    // The text is the key, so of several children with the same text only the last one visited is
    // kept; children without text share the empty key.
    std::map<std::string, HWND> children;
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children[TextOf(child)] = child;
    return children;
}

// Asks each child for its icon and compares handles. That works because LoadIconW without an
// instance returns the system's shared icon, which has the same handle on every call.
bool ShowsIcon(HWND box, LPCWSTR icon) {
    for (const auto& [text, child] : ChildrenOf(box))
        if (::SendMessageW(child, STM_GETICON, 0, 0) ==
            reinterpret_cast<LRESULT>(::LoadIconW(nullptr, icon)))
            return true;
    return false;
}

// Reads the button's own WS_VISIBLE style, so the result does not depend on whether the box around
// it is visible yet. A button that the box does not have counts as not shown.
bool Shown(HWND box, int button) {
    HWND control = ::GetDlgItem(box, button);
    return control != nullptr && (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The button's kind is held in the low bits of its style, so the other bits, such as WS_VISIBLE,
// must be masked off before comparing.
bool IsDefault(HWND box, int button) {
    return (::GetWindowLongPtrW(::GetDlgItem(box, button), GWL_STYLE) & BS_TYPEMASK) ==
           BS_DEFPUSHBUTTON;
}

class CheckReportBoxTest : public ::testing::Test, public testing::WindowDriver {
protected:
    // Shows the box over the main window; once it is up, answer looks at it and answers.
    bool ShowAndAnswer(const form::CheckReport& report, const std::function<void(HWND)>& answer) {
        // The driver must exist before the box is shown, because ShowCheckReportBox returns only
        // after the box has been answered.
        DialogDriver driver([&](HWND box) {
            EXPECT_EQ(::GetWindow(box, GW_OWNER), window.Window());
            EXPECT_FALSE(::IsWindowEnabled(window.Window())) << "the window takes no input";
            answer(box);
        });
        const bool yes = ShowCheckReportBox(window.Window(), report);
        // Without this check a box that never appeared would leave the checks in answer unrun, and
        // the test could pass without them.
        EXPECT_TRUE(driver.Answered()) << "the box never came up";
        EXPECT_TRUE(::IsWindowEnabled(window.Window()));
        return yes;
    }
};

TEST_F(CheckReportBoxTest, AReportOfProblemsIsToldOverTheWindowWithOKAlone) {
    const form::CheckReport report{"Kestrova", "The run cannot start:\n\n\u2022 Title is empty\n",
                                   form::CheckReport::Icon::Warning, false};
    // A report that asks nothing gives false even when OK is pressed, so the result means yes only
    // for a report that asks.
    EXPECT_FALSE(ShowAndAnswer(report, [](HWND box) {
        EXPECT_EQ(TextOf(box), "Kestrova");
        EXPECT_TRUE(ChildrenOf(box).count("The run cannot start:\n\n\u2022 Title is empty\n"));
        EXPECT_TRUE(ShowsIcon(box, IDI_WARNING));
        EXPECT_TRUE(Shown(box, IDOK));
        EXPECT_FALSE(Shown(box, IDYES));
        EXPECT_FALSE(Shown(box, IDNO));
        // Enter presses the default button, which here can only be OK.
        PostKey(box, VK_RETURN);
    }));
}

TEST_F(CheckReportBoxTest, AReportThatAsksIsAnsweredWithYesOrNoAndNoIsTheDefault) {
    const form::CheckReport report{"Kestrova", "Before the run starts, note: ...",
                                   form::CheckReport::Icon::Information, true};
    // Enter must give the same result as No, so that a hasty key press does not start the run. The
    // name goes into each failure message to tell which case broke.
    const struct {
        const char* name;
        std::function<void(HWND)> answer;
        bool yes;
    } cases[] = {
        {"Yes", [](HWND box) { PostClick(box, IDYES); }, true},
        {"No", [](HWND box) { PostClick(box, IDNO); }, false},
        {"Enter", [](HWND box) { PostKey(box, VK_RETURN); }, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowAndAnswer(report,
                                [&](HWND box) {
                                    EXPECT_TRUE(ShowsIcon(box, IDI_INFORMATION)) << c.name;
                                    EXPECT_TRUE(Shown(box, IDYES)) << c.name;
                                    EXPECT_TRUE(Shown(box, IDNO)) << c.name;
                                    EXPECT_FALSE(Shown(box, IDOK)) << c.name;
                                    EXPECT_TRUE(IsDefault(box, IDNO)) << c.name;
                                    c.answer(box);
                                }),
                  c.yes)
            << c.name;
    }
}

// Start on a window with nothing filled in: the box lists what is missing, and once it is
// answered nothing has run.
TEST_F(CheckReportBoxTest, StartOnAnEmptyWindowShowsTheCheckAndRunsNothing) {
    testing::TempFolder folder;
    testing::ScriptedBox errors;
    // The output folder is filled in and empty, so that any file a stage wrote would show up in
    // the check below.
    SetText("txtOutputFolder", folder.Path().string());
    for (const char* stage : {"cckRunDemultiplexing", "cckRunReindexing", "cckRunCompression"})
        Click(stage);
    std::string shown;
    DialogDriver driver([&](HWND box) {
        // The message is found by its opening words and kept whole, so that the search for a
        // single line of it can print all of it on failure.
        for (const auto& [text, child] : ChildrenOf(box))
            if (text.starts_with("The run cannot start:"))
                shown = text;
        // Sent whether or not the message was found, since the click on cmdStart waits for the box
        // to be answered.
        PostClick(box, IDOK);
    });
    Click("cmdStart");
    EXPECT_TRUE(driver.Answered());
    // Looks for one missing entry with its bullet and line end, so other entries may be added to
    // the report or reordered without breaking the test.
    EXPECT_NE(shown.find("\u2022 Aspect Ratio Input is empty\n"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // An unchanged title, no end action and no error box show, together with the empty folder,
    // that answering the report started nothing.
    EXPECT_EQ(TextOf(window.Window()), "Kestrova");
    EXPECT_THAT(services.endActions, IsEmpty());
    EXPECT_THAT(errors.Shown(), IsEmpty());
}

} // namespace
} // namespace kestrova::ui::win32
