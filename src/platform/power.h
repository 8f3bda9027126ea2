// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

namespace kestrova::platform {

// Asks the operating system to put the machine to sleep now (hibernate false) or to
// hibernate it (hibernate true), not forced, wake events left enabled. The outcome is not
// reported; where the request cannot be made, one line goes to standard error.
void SetSuspendState(bool hibernate);

// Keeps the machine from going to sleep by itself for as long as it lives; the screen may
// still blank. On Windows the calling thread's execution state asks for the system
// (ES_CONTINUOUS | ES_SYSTEM_REQUIRED) and is cleared again; on Linux logind holds an
// inhibitor lock ("sleep:idle") until its file descriptor is closed. Where that cannot be
// done (no logind) it does nothing, after one line on standard error that says so.
class StayAwake {
public:
    explicit StayAwake(const std::string& why);
    ~StayAwake();
    StayAwake(const StayAwake&) = delete;
    StayAwake& operator=(const StayAwake&) = delete;

private:
    struct Hold;
    std::unique_ptr<Hold> hold_;
};

} // namespace kestrova::platform
