// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/wait.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

namespace platform {
class Process;
}

// Spends the time until one of handles is ready or until the time has come, whichever is
// first; the window's version handles its events as they arrive meanwhile, and may return
// sooner. False only when no handle is ready: then nothing of the tool is looked at, which
// under Wine saves the window calls to Wine's server.
using WaitFunction = std::function<bool(const std::vector<platform::WaitHandle>& handles,
                                        platform::WaitClock::time_point until)>;

// Lets an event handler end the tool that ExecCmd waits for, now, with every program it
// started, as its time limit would; ExecCmd then goes on as after its limit. For a window
// that is closed while a tool runs.
class ToolStop {
public:
    // Ends every tool that a wait with this stop is waiting for, nested waits included;
    // nothing when there is none.
    void StopNow();
    bool ToolRunning() const { return !running_.empty(); }

    // For ExecCmd: the process of a wait in progress, from its start to its release.
    void Watch(platform::Process& process);
    void Unwatch(platform::Process& process);
    bool Stopped(const platform::Process& process) const;

private:
    std::vector<platform::Process*> running_;
    std::vector<const platform::Process*> stopped_;
};

// What a tool's run tells its caller as it happens, and its caller's stop. Every member may
// be left empty.
struct ToolChannel {
    // Each piece of the tool's standard output and error as it arrives, the bytes as the tool
    // wrote them, a piece at most platform::Process::kOutputPiece long.
    std::function<void(std::string_view piece)> Output;
    // Kestrova's own words about the run, one line without its line break: why a tool could
    // not be started, a tool that was stopped and did not end.
    std::function<void(const std::string& line)> Note;
    // The text of a message box that the tool shows and waits on, once for each box.
    std::function<void(const std::string& text)> Message;
    // The tool's exit code, when it ended by itself.
    std::function<void(int exitCode)> Exited;
    ToolStop* Stop = nullptr;
};

// How long a tool that was killed is waited for before it is left.
inline constexpr std::chrono::seconds kKilledToolWait{5};

// Runs one command line to its end, waiting through Wait (a plain wait when empty) until the
// tool ends, its output arrives or it shows a message, so that the window stays responsive and
// a tool that ends at once costs no pause. With Timeout above 0 the tool is terminated, with
// every program it started, once Timeout × 100 ms have passed. True when a process was
// started, however it ended; false at once when none could be started. Failures go through the
// error protocol ("MainForm", "ExecCmd").
bool ExecCmd(const std::string& cmdline, int32_t Timeout, const WaitFunction& Wait = nullptr,
             const ToolChannel& channel = {});

} // namespace kestrova
