#pragma once

#include "support/path_style.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Paths as the program that reads them sees them, for a command line or a file that the
// program reads, and the code page of its 8-bit text when it is not the system's own.
struct ToolView {
    PathStyle style;
    std::vector<std::string> paths;
    std::optional<uint32_t> codePage;
};

// For the program at program: a Windows program that runs under Wine gets Wine's Windows
// names for the paths and reads Wine's code page (Wine is asked, waiting through pause);
// any other program gets the paths as they are, in the platform's style. An empty path
// stays empty. Raises a Failure when Wine cannot be asked.
[[nodiscard]] ToolView ViewFor(const std::string& program, const std::vector<std::string>& paths,
                               const std::function<void(int32_t milliseconds)>& pause);

// The text of a file for the program of view: in Wine's code page under Wine, else unchanged
// (the writer puts it into the system's). Raises a Failure for a character that code page
// cannot hold.
[[nodiscard]] std::string TextFor(const ToolView& view, std::string_view text);

} // namespace kestrova
