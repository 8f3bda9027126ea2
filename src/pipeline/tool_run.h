#pragma once

#include "pipeline/run_log.h"
#include "services/exec_cmd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// Runs a tool's command line and waits for it, telling channel what the tool does meanwhile;
// false when it could not be started.
using ToolStart =
    std::function<bool(const std::string& cmdline, int32_t Timeout, const ToolChannel& channel)>;

// Told when a tool shows a message box and waits for the user: the tool's name and the box's
// text.
using ToolWaits = std::function<void(const std::string& tool, const std::string& text)>;

// Runs a stage's tool without a time limit and tells what went wrong, if anything: "<tool>
// could not be started", or noOutput when the tool left none of outputs made or changed.
// What the tool writes, a message box it shows and how it ended go to log, with a line as it
// starts; a message box also to waits, when given.
[[nodiscard]] std::optional<std::string> RunTool(const ToolStart& start, RunLog& log,
                                                 const ToolWaits& waits, const std::string& cmdline,
                                                 const std::string& tool,
                                                 const std::vector<std::string>& outputs,
                                                 const std::string& noOutput);

} // namespace kestrova
