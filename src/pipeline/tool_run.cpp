#include "pipeline/tool_run.h"

#include "platform/file_system.h"

#include <chrono>

namespace kestrova {
namespace {
constexpr int32_t kNoTimeLimit = -1;
} // namespace

// Each output's write time is compared with its own from before the tool, never with this
// machine's clock, which a file server's need not match.
std::optional<std::string> RunTool(const ToolStart& start, const std::string& cmdline,
                                   const std::string& tool, const std::vector<std::string>& outputs,
                                   const std::string& noOutput) {
    std::vector<std::optional<std::chrono::system_clock::time_point>> before;
    before.reserve(outputs.size());
    for (const std::string& output : outputs)
        before.push_back(platform::LastWriteTime(output));
    if (!start(cmdline, kNoTimeLimit))
        return tool + " could not be started";
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto after = platform::LastWriteTime(outputs[i]);
        if (after && after != before[i])
            return std::nullopt;
    }
    return noOutput;
}

} // namespace kestrova
