// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova {

// Paths as the program that reads them sees them, for a command line or a file that the
// program reads, and the code page of its 8-bit text when it is not the system's own.
struct ToolView {
    PathStyle style;
    std::vector<std::string> paths;
    std::optional<uint32_t> codePage;
};

// The views of a run's tools. A Windows program that runs under Wine gets Wine's Windows
// names for the paths and reads Wine's code page; any other program gets the paths as they
// are, in the platform's style. An empty path stays empty. Wine is asked (waiting through
// pause) only for the paths it has not named yet in this run: all the Windows programs of a
// run share one Wine, whose drives and code page do not change under it, and each question
// costs up to a second once Wine's server has gone.
class ToolViews {
public:
    explicit ToolViews(std::function<void(int32_t milliseconds)> pause)
        : pause_(std::move(pause)) {}

    // The view of paths for the program at program. Raises a Failure when Wine cannot be
    // asked.
    [[nodiscard]] ToolView For(const std::string& program, const std::vector<std::string>& paths);

private:
    std::function<void(int32_t)> pause_;
    std::map<std::string, std::string> wineNames_;
    std::optional<uint32_t> codePage_;
};

// The text of a file for the program of view: in Wine's code page under Wine, else unchanged
// (the writer puts it into the system's). Raises a Failure for a character that code page
// cannot hold.
[[nodiscard]] std::string TextFor(const ToolView& view, std::string_view text);

} // namespace kestrova
