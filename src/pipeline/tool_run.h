#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// Runs a tool's command line and waits for it; false when it could not be started.
using ToolStart = std::function<bool(const std::string& cmdline, int32_t Timeout)>;

// What went wrong in a stage whose tool ran to its end, given whether the tool made or
// changed one of its outputs; nothing when the stage did its work.
using ToolJudge = std::function<std::optional<std::string>(bool made)>;

// Runs a stage's tool without a time limit and tells what went wrong, if anything: "<tool>
// could not be started", or what judge finds once it has ended.
[[nodiscard]] std::optional<std::string> RunTool(const ToolStart& start, const std::string& cmdline,
                                                 const std::string& tool,
                                                 const std::vector<std::string>& outputs,
                                                 const ToolJudge& judge);

} // namespace kestrova
