#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kestrova {

// Runs one command line to its end, polling it every 100 ms and calling DispatchEvents once
// per cycle so that the window stays responsive. With Timeout above 0 the process is
// terminated after that many cycles. True when a process was started, however it ended;
// false at once when none could be started. Never looks at the exit code. Failures go
// through the error protocol ("MainForm", "ExecCmd").
bool ExecCmd(const std::string& cmdline, int32_t Timeout,
             const std::function<void()>& DispatchEvents);

} // namespace kestrova
