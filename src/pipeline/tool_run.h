#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// Runs a tool's command line and waits for it; false when it could not be started.
using ToolStart = std::function<bool(const std::string& cmdline, int32_t Timeout)>;

// Runs a stage's tool without a time limit and tells what went wrong, if anything: "<tool>
// could not be started", or noOutput when the tool left none of outputs made or changed.
[[nodiscard]] std::optional<std::string> RunTool(const ToolStart& start, const std::string& cmdline,
                                                 const std::string& tool,
                                                 const std::vector<std::string>& outputs,
                                                 const std::string& noOutput);

} // namespace kestrova
