// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kestrova::ui::win32 {

// Opens the help file with the viewer the system has for it; nothing for an empty name. The
// help context names a topic inside the file, which a viewer opened this way cannot be told.
void OpenHelpFile(const std::string& helpFile, int32_t helpContext);

} // namespace kestrova::ui::win32
