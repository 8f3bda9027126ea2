// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/end_countdown_window.h"

#include "ui/win32/message_loop.h"
#include "ui/win32/window_text.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace kestrova::ui::win32 {
namespace {

using namespace std::chrono_literals;
using testing::ClientSizeOf;
using ::testing::ElementsAre;

// The countdown in its Win32 window, on a clock of the test's own.
class EndCountdownWindowTest : public ::testing::Test {
protected:
    // Goes through window, which is null until the countdown has called its window factory, so the
    // tests call Show before they look up a control.
    HWND Control(const char* name) { return window->Control(form::EndCountdownPosition(name)); }
    std::string Text(const char* name) { return TextOf(Control(name)); }
    // Handles the window's messages, its timer's included, for a while.
    void Spend(std::chrono::milliseconds span) {
        // Measures real time with steady_clock, while the countdown reads the member now. Spending
        // time here lets the window's timer fire but moves the countdown no further: a test does
        // that by adding to now.
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            HandleWaitingMessages();
            ::Sleep(10);
        }
    }
    // Handles them until done says so, or for 5 s at most; whether it did.
    template <class Done> bool SpendUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            HandleWaitingMessages();
            ::Sleep(10);
        }
        // Asks once more after the loop, so that a condition met by the last round of messages
        // counts even when the 5 s are over.
        return done();
    }

    // These four members stand before countdown because its callbacks use them: members are made
    // in order and destroyed in reverse, so they exist for as long as countdown does.
    std::chrono::steady_clock::time_point now{};
    std::vector<EndAction> carriedOut;
    std::vector<std::string> cancelled;
    // Not owned: the factory hands the window to the countdown as a unique_ptr and keeps this
    // plain pointer for the tests.
    EndCountdownWindow* window = nullptr;
    form::EndCountdown countdown{EndAction::Hibernate, [this] { return now; },
                                 [this](EndAction action) { carriedOut.push_back(action); },
                                 [this](const std::string& what) { cancelled.push_back(what); },
                                 [this](form::EndCountdown& owner) {
                                     auto made = std::make_unique<EndCountdownWindow>(owner);
                                     // Taken before the return, which moves made and leaves it
                                     // empty.
                                     window = made.get();
                                     return made;
                                 }};
};

TEST_F(EndCountdownWindowTest, IsASmallTopmostWindowOfItsOwnThatCountsDown) {
    countdown.Show();
    HWND shown = window->Window();
    EXPECT_TRUE(::IsWindowVisible(shown));
    EXPECT_NE(::GetWindowLongPtrW(shown, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(::GetWindowLongPtrW(shown, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(TextOf(shown), "Kestrova");
    const SIZE size = ClientSizeOf(shown);
    EXPECT_EQ(size.cx, 240);
    EXPECT_EQ(size.cy, 92);
    EXPECT_EQ(Text("lblCountdown"), "Hibernating in 60 s");
    EXPECT_EQ(Text("cmdNow"), "Hibernate now");
    EXPECT_EQ(Text("cmdCancel"), "Cancel");
    // Leaves 29.5 s of the 60, which the label has to show as 30 and not cut down to 29.
    now += 30500ms;
    EXPECT_TRUE(SpendUntil([&] { return Text("lblCountdown") == "Hibernating in 30 s"; }));
    // 60.5 s in total, just past the end. Moving now does nothing by itself; the window has to
    // handle messages before the action is carried out, hence the wait.
    now += 30s;
    EXPECT_TRUE(SpendUntil([&] { return !carriedOut.empty(); }));
    EXPECT_THAT(carriedOut, ElementsAre(EndAction::Hibernate));
    EXPECT_FALSE(::IsWindowVisible(shown));
}

TEST_F(EndCountdownWindowTest, HibernateNowCarriesItOutAtOnce) {
    countdown.Show();
    ::SendMessageW(Control("cmdNow"), BM_CLICK, 0, 0);
    // No wait is needed, as SendMessage returns after the click has been handled. The clock has
    // not moved, so the action comes from the button and not from the countdown running out.
    EXPECT_THAT(carriedOut, ElementsAre(EndAction::Hibernate));
}

TEST_F(EndCountdownWindowTest, EscapeCancels) {
    countdown.Show();
    ::SetForegroundWindow(window->Window());
    ::SetFocus(Control("cmdNow"));
    // Typed through the system's input and not sent to a window, so the keys go to whatever has
    // the focus; that is why the window is brought to the front and the button focused first.
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(::SendInput(2, keys, sizeof(INPUT)), 2u);
    EXPECT_TRUE(SpendUntil([&] { return !cancelled.empty(); }));
    EXPECT_THAT(cancelled, ElementsAre("hibernate cancelled"));
    // Well past the 60 s. A countdown still running after Escape would carry out its action during
    // the 300 ms in which messages are handled.
    now += 2min;
    Spend(300ms);
    EXPECT_TRUE(carriedOut.empty());
}

TEST_F(EndCountdownWindowTest, TheCloseBoxCancels) {
    countdown.Show();
    ::SendMessageW(window->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_THAT(cancelled, ElementsAre("hibernate cancelled"));
    EXPECT_FALSE(::IsWindowVisible(window->Window()));
}

} // namespace
} // namespace kestrova::ui::win32
