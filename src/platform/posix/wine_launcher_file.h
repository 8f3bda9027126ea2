// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova::platform {

// The name of the Windows program through which Wine starts Windows programs: beside the
// running program, or in the installed program's own files (InstalledFilesFolder).
inline constexpr const char* kWineLauncher = "kestrova_wine_launcher.exe";

// The launcher to run: beside the program in a build or a copy of it, else among the
// installed program's own files. The path looked at last when neither holds it.
[[nodiscard]] std::string WineLauncherFile();

} // namespace kestrova::platform
