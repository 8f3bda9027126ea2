// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/file_system.h"

#include <string>

namespace kestrova::testing {

// folder and name joined the way Kestrova joins them on this platform.
inline std::string In(const std::string& folder, const std::string& name) {
    return folder + Separator(platform::NativePathStyle()) + name;
}

} // namespace kestrova::testing
