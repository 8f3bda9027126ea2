// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Windows programs that this system runs under Wine (on POSIX) see its files by Wine's
// Windows names for them, under the drives of Wine's own mapping, and read 8-bit text in
// Wine's ANSI code page. Only Wine knows either, so it is asked. On Windows no program runs
// under Wine. One implementation per platform stands beside this header; CMake picks it.
namespace kestrova::platform {

// True when program, named as a command line names it (a path, a name on the PATH, or on
// POSIX a Windows name), is a Windows program that this system runs under Wine.
[[nodiscard]] bool RunsUnderWine(const std::string& program);

// What a Windows program under Wine sees of this system's files.
struct WineView {
    // Wine's Windows name for each path asked about, in order.
    std::vector<std::string> names;
    // The ANSI code page in which it reads and writes 8-bit text.
    uint32_t codePage = 0;
};

// Asks Wine, through Kestrova's launcher, for its names of paths (absolute or relative to
// the current folder) on behalf of the Windows program at program. The answer is waited for
// in short pauses spent through pause (milliseconds), so that a window can handle its events
// meanwhile; Wine may take seconds when it has to set itself up first. Raises a Failure
// naming program when Wine cannot be asked or has no name for one of the paths.
[[nodiscard]] WineView AskWine(const std::string& program, const std::vector<std::string>& paths,
                               const std::function<void(int32_t milliseconds)>& pause);

// The text (UTF-8, as inside Kestrova) in the Windows code page codePage. Bytes that are no
// UTF-8 pass unchanged: they come from an 8-bit file already. Raises a Failure for a
// character that the code page cannot hold, which a Windows program would read as another.
[[nodiscard]] std::string InCodePage(std::string_view text, uint32_t codePage);

} // namespace kestrova::platform
