// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/error_box.h"

#include "dialog_driver.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/window_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace kestrova::ui::win32 {
namespace {

using testing::DialogDriver;
using ::testing::ElementsAre;
using testing::PostClick;
using testing::PostKey;

// Puts up the real error box and answers it from within its own modal loop, then checks what it
// looked like, what it returned and whether it asked for help. A DialogDriver has to exist before
// ShowErrorBox is called, because that call returns only once the box has closed. The driver's
// answer inspects the box and posts keys or clicks, which the box handles in order after the
// answer has returned. The request is the same throughout, so its help file and context are what
// the recorded help calls are compared with.
AutoErrorHandler::BoxRequest Request() {
    return {"Kestrova caused error 'Path not found' (76)\r\nin module MainForm procedure "
            "WriteFile, line 12.",
            AutoErrorHandler::kBoxTitle, "C:\\help\\kestrova.chm", 1207};
}

struct HelpCall {
    std::string file;
    int32_t context;
    friend bool operator==(const HelpCall&, const HelpCall&) = default;
};

class ErrorBoxTest : public ::testing::Test {
protected:
    // Shows the box; once it is up, answer looks at it and says what to do.
    int32_t ShowAndAnswer(const std::function<void(HWND)>& answer) {
        DialogDriver driver(answer);
        // Blocks until the box closes, so answer has to post something that ends it, such as a
        // click on Abort, Retry or Ignore; Help alone leaves it open.
        const int32_t result =
            ShowErrorBox(Request(), [this](const std::string& file, int32_t context) {
                helpCalls.push_back({file, context});
            });
        EXPECT_TRUE(driver.Answered()) << "the box never came up";
        return result;
    }

    std::vector<HelpCall> helpCalls;
};

// The box's child windows that show text, by their text.
std::map<std::string, HWND> ChildrenOf(HWND box) {
    // Keyed by text, so children with equal text share one entry and the one later in the window
    // order stays.
    std::map<std::string, HWND> children;
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children[TextOf(child)] = child;
    return children;
}

TEST_F(ErrorBoxTest, ShowsTheMessageWithTheCriticalIconAndAbortRetryIgnoreHelpInOrder) {
    // A second top-level window of this thread, hidden and without any tie to the box. It starts
    // out enabled, so finding it disabled while the box is up shows that the box blocks more than
    // an owner.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    const int32_t answer = ShowAndAnswer([&](HWND shown) {
        EXPECT_EQ(TextOf(shown), "What do you want to do?");
        std::map<std::string, HWND> children = ChildrenOf(shown);
        EXPECT_TRUE(children.count(Request().text)) << "the message as it is";
        // The left edge comes first in the pair, so sorting puts the buttons in their order on
        // screen, whatever order the ids were asked in.
        std::vector<std::pair<LONG, int>> buttons;
        for (int id : {IDABORT, IDRETRY, IDIGNORE, IDHELP}) {
            HWND button = ::GetDlgItem(shown, id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_NE(::GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE, 0) << id;
            RECT place;
            ::GetWindowRect(button, &place);
            buttons.emplace_back(place.left, id);
        }
        std::sort(buttons.begin(), buttons.end());
        EXPECT_THAT(buttons, ElementsAre(::testing::Pair(::testing::_, IDABORT),
                                         ::testing::Pair(::testing::_, IDRETRY),
                                         ::testing::Pair(::testing::_, IDIGNORE),
                                         ::testing::Pair(::testing::_, IDHELP)));
        // The button kind is a number in the low bits and not a set of flags, hence the mask
        // before comparing. Abort being the default is what makes the Enter posted below return
        // Abort.
        EXPECT_EQ(::GetWindowLongPtrW(::GetDlgItem(shown, IDABORT), GWL_STYLE) & BS_TYPEMASK,
                  BS_DEFPUSHBUTTON);
        bool critical = false;
        // Asks each child collected for its icon. LoadIconW gives the same shared handle for a
        // system icon each time, so comparing handles is enough.
        for (const auto& [text, child] : children)
            critical |= ::SendMessageW(child, STM_GETICON, 0, 0) ==
                        reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_HAND));
        EXPECT_TRUE(critical) << "the critical icon";
        EXPECT_FALSE(::IsWindowEnabled(other)) << "modal for every window of the program";
        PostKey(shown, VK_RETURN);
    });
    EXPECT_EQ(answer, AutoErrorHandler::Abort) << "Enter presses the default button";
    EXPECT_TRUE(::IsWindowEnabled(other));
    ::DestroyWindow(other);
}

// The box stands over the middle of its window, and the window still takes no input.
TEST_F(ErrorBoxTest, IsCentredOnItsWindow) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 200, 600, 500,
                                    nullptr, nullptr, nullptr, nullptr);
    RECT box{};
    // Starts as true so that the check at the end fails if the answer never ran. It has to be read
    // while the box is up, since the box enables its window again on closing.
    bool windowEnabled = true;
    DialogDriver driver([&](HWND shown) {
        ::GetWindowRect(shown, &box);
        windowEnabled = ::IsWindowEnabled(window) != FALSE;
        PostClick(shown, IDABORT);
    });
    ShowErrorBox(
        Request(), [](const std::string&, int32_t) {}, window);
    // The window spans 300 to 900 across and 200 to 700 down, so its middle is at 600, 450. Left
    // plus right is twice the box's middle, so a difference of 2 allows one pixel of rounding.
    EXPECT_LE(std::abs(box.left + box.right - 2 * 600), 2) << "the middle across";
    EXPECT_LE(std::abs(box.top + box.bottom - 2 * 450), 2) << "the middle down";
    EXPECT_FALSE(windowEnabled);
    ::DestroyWindow(window);
}

TEST_F(ErrorBoxTest, ReturnsTheValueOfEachAnswer) {
    for (int id : {IDABORT, IDRETRY, IDIGNORE})
        EXPECT_EQ(ShowAndAnswer([id](HWND shown) { PostClick(shown, id); }), id);
}

TEST_F(ErrorBoxTest, EscapeAndTheCloseBoxLeaveTheBoxOpen) {
    const int32_t answer = ShowAndAnswer([](HWND shown) {
        // The three attempts to close come before the click, so the box can return Ignore only if
        // it is still open after them.
        PostKey(shown, VK_ESCAPE);
        ::PostMessageW(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::PostMessageW(shown, WM_CLOSE, 0, 0);
        PostClick(shown, IDIGNORE);
    });
    EXPECT_EQ(answer, AutoErrorHandler::Ignore) << "the box closed before Ignore";
}

TEST_F(ErrorBoxTest, HelpRunsTheHelpActionOnceAndLeavesTheBoxOpen) {
    const int32_t answer = ShowAndAnswer([](HWND shown) {
        PostClick(shown, IDHELP);
        // Handled after Help, so Retry comes back only if the box stayed open.
        PostClick(shown, IDRETRY);
    });
    EXPECT_EQ(answer, AutoErrorHandler::Retry) << "the box closed on Help";
    EXPECT_THAT(helpCalls, ElementsAre(HelpCall{"C:\\help\\kestrova.chm", 1207}));
}

// Typed: F1, then I for Ignore.
TEST_F(ErrorBoxTest, F1AsksForHelpToo) {
    const int32_t answer = ShowAndAnswer([](HWND) {
        INPUT keys[4] = {};
        for (int at = 0; at < 4; ++at) {
            keys[at].type = INPUT_KEYBOARD;
            // Entries 0 and 1 are F1 going down and up, 2 and 3 the letter I; the even ones press
            // and the odd ones release.
            keys[at].ki.wVk = at < 2 ? VK_F1 : 'I';
            keys[at].ki.dwFlags = at % 2 == 0 ? 0 : KEYEVENTF_KEYUP;
        }
        ::SendInput(4, keys, sizeof(INPUT));
    });
    EXPECT_EQ(answer, AutoErrorHandler::Ignore);
    EXPECT_EQ(helpCalls.size(), 1u);
}

} // namespace
} // namespace kestrova::ui::win32
