// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova::platform {

// True for a regular file that begins with the "MZ" header of a Windows program. Wine runs
// it whether the file is marked executable or not, and copied from Windows it mostly is not.
[[nodiscard]] bool IsWindowsProgram(const std::string& path);

} // namespace kestrova::platform
