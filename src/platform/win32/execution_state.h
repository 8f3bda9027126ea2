// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <windows.h>

namespace kestrova::platform::win32 {

// How a thread's execution state is set; the system's SetThreadExecutionState, or a
// stand-in of it for a test.
using SetExecutionState = EXECUTION_STATE(WINAPI*)(EXECUTION_STATE);

// While it lives, the calling thread asks the system to stay up (ES_CONTINUOUS |
// ES_SYSTEM_REQUIRED), not the display; at its end the request is cleared (ES_CONTINUOUS
// alone).
class ExecutionStateHold {
public:
    explicit ExecutionStateHold(SetExecutionState set = ::SetThreadExecutionState);
    ~ExecutionStateHold();
    ExecutionStateHold(const ExecutionStateHold&) = delete;
    ExecutionStateHold& operator=(const ExecutionStateHold&) = delete;

    // True when the system took the request.
    bool Held() const { return held_; }

private:
    SetExecutionState set_;
    bool held_;
};

} // namespace kestrova::platform::win32
