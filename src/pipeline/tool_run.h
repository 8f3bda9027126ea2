// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/run_log.h"
#include "services/exec_cmd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Runs a tool's command line and waits for it, telling channel what the tool does meanwhile;
// false when it could not be started.
using ToolStart =
    std::function<bool(const std::string& cmdline, int32_t Timeout, const ToolChannel& channel)>;

// Told when a tool shows a message box and waits for the user: the tool's name and the box's
// text.
using ToolWaits = std::function<void(const std::string& tool, const std::string& text)>;

// What a stage hears of its tool while it runs, besides the log: each piece of its output as
// it arrives, and its exit code when it ended by itself. Either may be left empty.
struct ToolHearing {
    std::function<void(std::string_view piece)> Output;
    std::function<void(int exitCode)> Exited;
};

// What went wrong in a stage whose tool ran to its end, given whether the tool made or
// changed one of its outputs; nothing when the stage did its work.
using ToolJudge = std::function<std::optional<std::string>(bool made)>;

// Runs a stage's tool without a time limit and tells what went wrong, if anything: "<tool>
// could not be started", or what judge finds once it has ended. What the tool writes, a
// message box it shows and how it ended go to log, with a line as it starts; a message box
// also to waits, when given, and its output and exit code to hearing.
[[nodiscard]] std::optional<std::string>
RunTool(const ToolStart& start, RunLog& log, const ToolWaits& waits, const std::string& cmdline,
        const std::string& tool, const std::vector<std::string>& outputs,
        const ToolHearing& hearing, const ToolJudge& judge);

} // namespace kestrova
