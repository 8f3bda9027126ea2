// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wait.h"

#include <algorithm>
#include <windows.h>

namespace kestrova::platform {

// Rounds up, so that 0.4 ms left gives 1, not 0, which would make WaitUntil spin; a past deadline
// gives 0.
long long MillisecondsUntil(WaitClock::time_point until, long long limit) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - WaitClock::now());
    return std::clamp<long long>(left.count(), 0, limit);
}

bool WaitUntil(const std::vector<WaitHandle>& handles, WaitClock::time_point until) {
    for (;;) {
        // The cap keeps a far deadline from becoming INFINITE; the loop waits again for what is
        // left.
        const auto timeout = static_cast<DWORD>(MillisecondsUntil(until, INFINITE - 1));
        // WaitForMultipleObjects refuses a count of zero, so an empty list sleeps instead.
        const DWORD answer = handles.empty()
                                 ? (::Sleep(timeout), WAIT_TIMEOUT)
                                 : ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()),
                                                            handles.data(), FALSE, timeout);
        if (answer != WAIT_TIMEOUT)
            return true;
        if (WaitClock::now() >= until)
            return false;
    }
}

} // namespace kestrova::platform
