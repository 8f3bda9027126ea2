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
};

// The launch for cmdline: its program, found as a shell would find it, with the line's
// arguments; for a Windows program, Wine with Kestrova's launcher. Nothing when there is no
// such program, and for a Windows program that cannot be run: then after one line on
// standard error that says why.
[[nodiscard]] std::optional<Launch> LaunchFor(const std::string& cmdline);

// The file that LaunchFor would start for program, found as a shell would find it; empty when
// there is none.
[[nodiscard]] std::string ProgramFileFor(const std::string& program);

// The name of the Windows program through which Wine starts Windows programs: beside the
// running program, or in the installed program's own files (InstalledFilesFolder).
inline constexpr const char* kWineLauncher = "kestrova_wine_launcher.exe";

} // namespace kestrova::platform
