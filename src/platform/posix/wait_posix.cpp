// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace kestrova::platform {

// Waits with poll until a descriptor has something to report or a deadline passes, working out the
// time left anew for each round. That time is rounded up, so 0.4 ms left polls for 1 ms instead of
// spinning at 0.
long long MillisecondsUntil(WaitClock::time_point until, long long limit) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - WaitClock::now());
    return std::clamp<long long>(left.count(), 0, limit);
}

bool WaitUntil(const std::vector<WaitHandle>& handles, WaitClock::time_point until) {
    std::vector<pollfd> watched;
    watched.reserve(handles.size());
    for (const WaitHandle fd : handles)
        watched.push_back({fd, POLLIN, 0});
    for (;;) {
        // poll takes an int of milliseconds; a longer wait is several.
        const auto timeout = static_cast<int>(MillisecondsUntil(until, 1 << 30));
        const int ready = ::poll(watched.data(), watched.size(), timeout);
        // An error other than EINTR also ends the wait with true.
        if (ready != 0 && !(ready < 0 && errno == EINTR))
            return true;
        if (ready == 0 && WaitClock::now() >= until)
            return false;
    }
}

} // namespace kestrova::platform
