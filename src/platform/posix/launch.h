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

// The name of the Windows program through which Wine starts Windows programs: beside the
// running program, or in the installed program's own files (InstalledFilesFolder).
inline constexpr const char* kWineLauncher = "kestrova_wine_launcher.exe";

} // namespace kestrova::platform
