// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/taskbar_button.h"

#include <gtest/gtest.h>

namespace kestrova::ui::win32 {
namespace {

using State = form::TaskbarProgress::State;

// Checks how the form's progress becomes a taskbar state and a number of completed steps, first as
// plain values from TaskbarCallFor, then through a TaskbarButton showing it on a real window.
TEST(TaskbarButton, TellsTheTaskbarTheStateAndTheShareInThousandths) {
    struct Case {
        form::TaskbarProgress progress;
        TBPFLAG state;
        ULONGLONG completed;
    };
    // The share is held between 0 and kTaskbarSteps: 0.4321 gives 432, 1.5 the full number and -1
    // gives 0. State None gives 0 whatever the share, here 0.5.
    for (const Case& c :
         {Case{{State::None, 0.5}, TBPF_NOPROGRESS, 0}, Case{{State::Normal, 0}, TBPF_NORMAL, 0},
          Case{{State::Normal, 0.4321}, TBPF_NORMAL, 432},
          Case{{State::Normal, 1.5}, TBPF_NORMAL, kTaskbarSteps},
          Case{{State::Failed, 0.25}, TBPF_ERROR, 250}, Case{{State::Failed, -1}, TBPF_ERROR, 0}}) {
        const TaskbarCall call = TaskbarCallFor(c.progress);
        EXPECT_EQ(call.state, c.state) << c.progress.done;
        EXPECT_EQ(call.completed, c.completed) << c.progress.done;
    }
}

// The shell's taskbar object, in the apartment the button enters itself, takes every state
// for a real window.
TEST(TaskbarButton, TheSystemTakesTheProgressOfAWindow) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"Kestrova", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    {
        // The inner block ends the button while its window still exists.
        TaskbarButton button;
        EXPECT_TRUE(button.Show(window, {State::Normal, 0.3}));
        EXPECT_TRUE(button.Show(window, {State::Failed, 0.6}));
        EXPECT_TRUE(button.Show(window, {}));
    }
    ::DestroyWindow(window);
}

} // namespace
} // namespace kestrova::ui::win32
