// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <string>
#include <string_view>

namespace kestrova::Utilities {

// Cuts a path into drive, folders, name and extension and returns the pieces asked for,
// joined in that order. Works on the text alone. In POSIX style there is no drive piece.
[[nodiscard]] std::string GetFileName(std::string_view FullPath, bool WithDrive, bool WithFolder,
                                      bool WithName, bool WithExtension, PathStyle style);

} // namespace kestrova::Utilities
