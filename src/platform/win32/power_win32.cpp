// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/power.h"

#include "platform/win32/execution_state.h"
#include "platform/win32/system_library.h"

#include <windows.h>

#include <powrprof.h>

namespace kestrova::platform {

// Suspends the system on request, and keeps it awake for as long as a StayAwake lives, through the
// ExecutionStateHold inside its Hold.
void SetSuspendState(bool hibernate) {
    win32::SystemFunction<decltype(::SetSuspendState)>(L"powrprof.dll",
                                                       "SetSuspendState")(hibernate, FALSE, FALSE);
}

namespace win32 {

// set_ must stay declared before held_, whose initial value comes from calling it; 0 means
// refused.
ExecutionStateHold::ExecutionStateHold(SetExecutionState set)
    : set_(set), held_(set_(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0) {}

ExecutionStateHold::~ExecutionStateHold() {
    // Windows keeps this state per thread, so destruction belongs on the constructing thread.
    if (held_)
        set_(ES_CONTINUOUS);
}

} // namespace win32

struct StayAwake::Hold {
    win32::ExecutionStateHold state;
};

StayAwake::StayAwake(const std::string&) : hold_(std::make_unique<Hold>()) {}

StayAwake::~StayAwake() = default;

} // namespace kestrova::platform
