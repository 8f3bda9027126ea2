// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/tool_run.h"

#include "platform/file_system.h"

#include <chrono>
#include <string_view>

namespace kestrova {
namespace {
// Runs one stage's tool and works out what to report about it. RunTool notes the outputs' write
// times, calls start, and afterwards compares the times and lets judge decide. While start runs,
// the channel's callbacks pass what the tool does to the log and on to those listeners that were
// given. They hold references to this call's locals, so the channel is good only until RunTool
// returns.
constexpr int32_t kNoTimeLimit = -1;
} // namespace

// Each output's write time is compared with its own from before the tool, never with this
// machine's clock, which a file server's need not match.
std::optional<std::string> RunTool(const ToolStart& start, RunLog& log, const ToolWaits& waits,
                                   const std::string& cmdline, const std::string& tool,
                                   const std::vector<std::string>& outputs,
                                   const ToolHearing& hearing, const ToolJudge& judge) {
    // Runs parallel to outputs, with nothing for a file that is not there yet.
    std::vector<std::optional<std::chrono::system_clock::time_point>> before;
    before.reserve(outputs.size());
    for (const std::string& output : outputs)
        before.push_back(platform::LastWriteTime(output));
    log.Line(tool + " starts: " + cmdline);
    bool endedByItself = false;
    const ToolChannel channel{
        [&](std::string_view piece) {
            log.Output(piece);
            if (hearing.Output)
                hearing.Output(piece);
        },
        [&](const std::string& line) { log.Line(tool + ": " + line); },
        [&](const std::string& text) {
            log.Line(tool + " is waiting: " + text);
            if (waits)
                waits(tool, text);
        },
        [&](int exitCode) {
            endedByItself = true;
            log.Line(tool + " ended with exit code " + std::to_string(exitCode) + ".");
            if (hearing.Exited)
                hearing.Exited(exitCode);
        },
    };
    if (!start(cmdline, kNoTimeLimit, channel)) {
        log.Line(tool + " could not be started.");
        return tool + " could not be started";
    }
    // The exit callback alone sets the flag, so it has to run before start returns.
    if (!endedByItself)
        log.Line(tool + " ended without an exit code: it was stopped, or a signal ended it.");
    bool made = false;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto after = platform::LastWriteTime(outputs[i]);
        // A new file counts, since nothing differs from any time; one that is gone afterwards does
        // not. Any other time counts, even an earlier one.
        made = made || (after && after != before[i]);
    }
    return judge(made);
}

} // namespace kestrova
