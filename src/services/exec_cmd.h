#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kestrova {

// Spends a pause of that many milliseconds; the window's version handles its events as they
// arrive meanwhile.
using PauseFunction = std::function<void(int32_t milliseconds)>;

// Runs one command line to its end in cycles: poll the process, pause 100 ms (through Pause,
// a plain sleep unless the window handles its events during it), count the cycle, call
// DispatchEvents, so that the window stays responsive. With Timeout above 0 the process is
// terminated after that many cycles. True when a process was started, however it ended;
// false at once when none could be started. Never looks at the exit code. Failures go
// through the error protocol ("MainForm", "ExecCmd").
bool ExecCmd(const std::string& cmdline, int32_t Timeout,
             const std::function<void()>& DispatchEvents, const PauseFunction& Pause = nullptr);

} // namespace kestrova
