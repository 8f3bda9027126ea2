// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/process.h"
#include "tools/standins.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

// The cross-built Windows stand-ins, for the POSIX tests that run them under Wine. The test
// command builds them in the Windows build first and names their folder in
// KESTROVA_WINDOWS_STANDINS; tests that need them are skipped where it names none.
namespace kestrova::testing::standins {

// The Windows build of a stand-in, by its file name (dgindex_standin.exe, VirtualDub.exe);
// empty when the test command named no folder.
inline std::string WindowsStandin(const std::string& name) {
    const char* folder = std::getenv("KESTROVA_WINDOWS_STANDINS");
    return folder != nullptr && *folder != '\0' ? std::string(folder) + '/' + name : std::string();
}

// Runs one Windows program under Wine and waits for it, so that Wine's server and its own
// services are running before a test watches what its run leaves behind. Works in folder.
inline void StartWine(const std::filesystem::path& folder) {
    const std::string program = Install(WindowsStandin("VirtualDub.exe"), folder, "start-wine.exe");
    Control(program, "behaviour=fail\n");
    platform::Process process;
    if (!process.Start('"' + program + '"'))
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (process.Poll() == platform::kWaitRunning && std::chrono::steady_clock::now() < deadline)
        platform::Pause(10);
    process.Release();
}

} // namespace kestrova::testing::standins
