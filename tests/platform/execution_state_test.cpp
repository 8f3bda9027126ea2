// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/power.h"
#include "platform/win32/execution_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrova::platform::win32 {
namespace {

// Checks that a hold asks Windows to keep the system awake when it is made and withdraws the
// request when it is destroyed. The fake call records each request here and returns the answer
// below; tests share both, so a test that uses them sets them first. The last test makes the real
// call.
std::vector<EXECUTION_STATE> asked;
EXECUTION_STATE answer = ES_CONTINUOUS;

EXECUTION_STATE WINAPI FakeSetExecutionState(EXECUTION_STATE state) {
    asked.push_back(state);
    return answer;
}

TEST(ExecutionStateHold, AsksForTheSystemNotTheDisplayAndClearsItAtTheEnd) {
    asked.clear();
    answer = ES_CONTINUOUS;
    {
        const ExecutionStateHold hold(FakeSetExecutionState);
        EXPECT_TRUE(hold.Held());
        EXPECT_EQ(asked, (std::vector<EXECUTION_STATE>{ES_CONTINUOUS | ES_SYSTEM_REQUIRED}));
    }
    EXPECT_EQ(asked,
              (std::vector<EXECUTION_STATE>{ES_CONTINUOUS | ES_SYSTEM_REQUIRED, ES_CONTINUOUS}));
}

TEST(ExecutionStateHold, ARefusedRequestIsNotCleared) {
    asked.clear();
    // Zero is how SetThreadExecutionState reports failure.
    answer = 0;
    {
        const ExecutionStateHold hold(FakeSetExecutionState);
        EXPECT_FALSE(hold.Held());
    }
    EXPECT_EQ(asked.size(), 1u);
}

// The system's own call: the state asked for is in force while held and gone afterwards.
TEST(ExecutionStateHold, TheSystemTakesIt) {
    {
        const StayAwake awake("Converting My Movie");
        // The call returns the thread's previous state, which shows what the hold had set.
        EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) &
                      (ES_CONTINUOUS | ES_SYSTEM_REQUIRED),
                  ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    }
    EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS) & ES_SYSTEM_REQUIRED, 0u);
}

} // namespace
} // namespace kestrova::platform::win32
