// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// What the POSIX process start runs for a command line (see process.h).
namespace kestrova::platform {

// The file to execute and its argument list, the first argument the program's name.
struct Launch {
    std::string file;
    std::vector<std::string> arguments;
    // Wine with Kestrova's launcher, whose standard error carries the launcher's reports
    // (wine_launcher.cpp) and Wine's own messages apart from the program's output.
    bool throughWine = false;
};

// The launch for cmdline: its program, found as a shell would find it, with the line's
// arguments; for a Windows program, Wine with Kestrova's launcher. Nothing when there is no
// such program, and for a Windows program that cannot be run: then whyNot says why.
[[nodiscard]] std::optional<Launch> LaunchFor(const std::string& cmdline, std::string& whyNot);

// The file that LaunchFor would start for program, found as a shell would find it; empty when
// there is none (also for a program named by its Windows name, which Wine finds).
[[nodiscard]] std::string ProgramFileFor(const std::string& program);

// True when LaunchFor runs program, a command line's program as it is written there, under
// Wine.
[[nodiscard]] bool LaunchesUnderWine(const std::string& program);

// True when name is a path in Windows form, with a drive ("Z:\...") or a server ("\\...").
[[nodiscard]] bool IsWindowsName(const std::string& name);

// Wine running Kestrova's launcher with these arguments after the launcher's own file.
// Nothing when Wine or the launcher cannot be found: then whyNot says why program, a Windows
// program, cannot run.
[[nodiscard]] std::optional<Launch> LauncherUnderWine(const std::string& program,
                                                      std::vector<std::string> arguments,
                                                      std::string& whyNot);

} // namespace kestrova::platform
