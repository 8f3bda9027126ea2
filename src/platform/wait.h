// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <vector>

// Waiting for the operating system's objects: what a wait for an outside program is woken
// by. One implementation per platform, beside the process functions.
namespace kestrova::platform {

// On POSIX a descriptor that becomes readable (a process's descriptor when it ends, a pipe
// when data or its end arrive); on Windows a handle that becomes signalled.
#ifdef _WIN32
using WaitHandle = void*;
#else
using WaitHandle = int;
#endif

using WaitClock = std::chrono::steady_clock;

// Blocks the calling thread until one of handles is ready or until the time has come,
// whichever is first; handles no window's events. Returns at once for a time already past.
// False when it ended at its time with no handle ready.
bool WaitUntil(const std::vector<WaitHandle>& handles, WaitClock::time_point until);

// How long from now until the time, in whole milliseconds rounded up, at least 0 and at most
// limit: the time a wait function is given.
long long MillisecondsUntil(WaitClock::time_point until, long long limit);

} // namespace kestrova::platform
