#include "platform/posix/launch.h"

#include "platform/command_line_split.h"
#include "platform/file_system.h"
#include "platform/installation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kestrova::platform {
namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
    return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

bool IsProgramFile(const std::string& path) {
    return IsExecutableFile(path) || IsWindowsProgram(path);
}

// The folders of PATH, or the system's default list when PATH is not set.
std::string SearchPath() {
    if (const char* path = std::getenv("PATH"))
        return path;
    std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty())
        return fallback;
    ::confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.pop_back();
    return fallback;
}

// The file to run for program, found the way a shell finds it but without running one and
// taking only a file that accept takes; empty when there is none.
std::string ProgramFile(const std::string& program, bool (*accept)(const std::string&)) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return accept(program) ? program : std::string();
    const std::string search = SearchPath();
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(search.find(':', start), search.size());
        const std::string folder = end == start ? "." : search.substr(start, end - start);
        std::string candidate = folder;
        candidate += '/';
        candidate += program;
        if (accept(candidate))
            return candidate;
        if (end == search.size())
            return {};
        start = end + 1;
    }
}

// A program of this system gets a list of arguments, so the line is split here. The indexer,
// on Windows, reads its bracketed values from its own command line, blanks and all; here it
// can only get what this split gives it, so the split keeps those values whole and splits
// every other argument as the Windows runtime would. Only this start needs the rule: the
// Windows start, and the Windows programs below, hand the line over as it stands.
Launch NativeLaunch(const std::string& file, SplitCommandLine split) {
    Launch launch{file, {std::move(split.program)}};
    for (std::string& argument : split.arguments)
        launch.arguments.push_back(std::move(argument));
    return launch;
}

// Wine runs a Windows program, but `wine PROGRAM ARGUMENTS...` would make a command line of
// its own for it, with double quotes around every argument that holds a blank, where the
// indexer looks for its bracketed values as they were written. So Wine runs Kestrova's
// launcher, given the program's file and the line as it was built, and the launcher starts
// the program with that line unchanged. Wine's processes stay in the process group of the
// one started here, so that terminating the group ends them all.
std::optional<Launch> WineLaunch(const std::string& file, const std::string& cmdline) {
    // The launcher resolves the file against Wine's drives, which needs the whole path.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    return LauncherUnderWine(file, {absolute.empty() ? file : absolute.string(), cmdline});
}

} // namespace

// A Windows program begins with the "MZ" header. Wine runs it whether the file is marked
// executable or not, and copied from Windows it mostly is not.
bool IsWindowsProgram(const std::string& path) {
    if (!IsRegularFile(path))
        return false;
    char header[2] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(header, sizeof header) && header[0] == 'M' && header[1] == 'Z';
}

bool IsWindowsName(const std::string& name) {
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           name.rfind("\\\\", 0) == 0;
}

std::optional<Launch> LauncherUnderWine(const std::string& program,
                                        std::vector<std::string> arguments) {
    const std::string wine = ProgramFile("wine", IsExecutableFile);
    if (wine.empty()) {
        std::fprintf(stderr,
                     "Kestrova: %s is a Windows program and needs Wine, which is not on the "
                     "PATH.\n",
                     program.c_str());
        return std::nullopt;
    }
    // Beside the program in a build or a copy of it; else among the installed program's own
    // files, where the folder of programs holds programs of this system only. That place is
    // fixed, never found from where the program is: a copy of the program in a shared folder
    // must not run a launcher that another user put beside that folder.
    std::string launcher = ProgramFolder() + '/' + kWineLauncher;
    if (!IsRegularFile(launcher))
        launcher = InstalledFilesFolder() + '/' + kWineLauncher;
    if (!IsRegularFile(launcher)) {
        std::fprintf(stderr, "Kestrova: %s is a Windows program and needs %s, which is missing.\n",
                     program.c_str(), launcher.c_str());
        return std::nullopt;
    }
    arguments.insert(arguments.begin(), {"wine", launcher});
    return Launch{wine, std::move(arguments)};
}

std::optional<Launch> LaunchFor(const std::string& cmdline) {
    SplitCommandLine split = SplitCommandLineKeepingBrackets(cmdline);
    // A program named by its Windows name is a Windows program that Wine finds by that name.
    if (IsWindowsName(split.program))
        return LauncherUnderWine(split.program, {split.program, cmdline});
    const std::string file = ProgramFile(split.program, IsProgramFile);
    if (file.empty())
        return std::nullopt;
    if (IsWindowsProgram(file))
        return WineLaunch(file, cmdline);
    return NativeLaunch(file, std::move(split));
}

} // namespace kestrova::platform
