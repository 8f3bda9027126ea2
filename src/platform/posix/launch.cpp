// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/launch.h"

#include "platform/command_line_split.h"
#include "platform/posix/program_search.h"
#include "platform/posix/windows_program.h"
#include "platform/posix/wine_launcher_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace kestrova::platform {
namespace {

bool IsProgramFile(const std::string& path) {
    return IsExecutableFile(path) || IsWindowsProgram(path);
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

// The file that program stands for, found as a shell finds it, and whether Wine runs it: a
// Windows program, or a program named by its Windows name, which only Wine can find and whose
// file is that name. An empty file when there is none.
struct ProgramToRun {
    std::string file;
    bool underWine = false;
};

ProgramToRun FindProgram(const std::string& program) {
    if (IsWindowsName(program))
        return {program, true};
    std::string file = ProgramFileFor(program);
    const bool windows = IsWindowsProgram(file);
    return {std::move(file), windows};
}

// Wine runs a Windows program, but `wine PROGRAM ARGUMENTS...` would make a command line of
// its own for it, with double quotes around every argument that holds a blank, where the
// indexer looks for its bracketed values as they were written. So Wine runs Kestrova's
// launcher, given the program's file and the line as it was built, and the launcher starts
// the program with that line unchanged. Wine's processes stay in the process group of the
// one started here, so that terminating the group ends them all.
std::optional<Launch> WineLaunch(const std::string& file, const std::string& cmdline,
                                 std::string& whyNot) {
    // The launcher resolves a file of this system against Wine's drives, which needs the
    // whole path; a Windows name it takes as it stands.
    if (IsWindowsName(file))
        return LauncherUnderWine(file, {file, cmdline}, whyNot);
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    return LauncherUnderWine(file, {absolute.empty() ? file : absolute.string(), cmdline}, whyNot);
}

} // namespace

bool IsWindowsName(const std::string& name) {
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           name.rfind("\\\\", 0) == 0;
}

std::optional<Launch> LauncherUnderWine(const std::string& program,
                                        std::vector<std::string> arguments, std::string& whyNot) {
    const std::string wine = ProgramFile("wine", IsExecutableFile);
    if (wine.empty()) {
        whyNot = program + " is a Windows program and needs Wine, which is not on the PATH.";
        return std::nullopt;
    }
    const std::string launcher = WineLauncherFile();
    if (!IsRegularFile(launcher)) {
        whyNot = program + " is a Windows program and needs " + launcher + ", which is missing.";
        return std::nullopt;
    }
    arguments.insert(arguments.begin(), {"wine", launcher});
    return Launch{wine, std::move(arguments), true};
}

std::string ProgramFileFor(const std::string& program) {
    return ProgramFile(program, IsProgramFile);
}

bool LaunchesUnderWine(const std::string& program) {
    return FindProgram(program).underWine;
}

std::optional<Launch> LaunchFor(const std::string& cmdline, std::string& whyNot) {
    SplitCommandLine split = SplitCommandLineKeepingBrackets(cmdline);
    const ProgramToRun program = FindProgram(split.program);
    if (program.file.empty())
        return std::nullopt;
    if (program.underWine)
        return WineLaunch(program.file, cmdline, whyNot);
    return NativeLaunch(program.file, std::move(split));
}

} // namespace kestrova::platform
