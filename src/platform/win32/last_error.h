// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/error_info.h"

#include <string>
#include <windows.h>

namespace kestrova::platform::win32 {

// The failure that stands for a Windows error code from a file operation on path.
[[nodiscard]] Failure FromLastError(DWORD error, const std::string& path);

} // namespace kestrova::platform::win32
