// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/installation.h"

namespace kestrova::platform {

// Hands back the two installation folders as text that the build sets through macros.
std::string InstalledProgramFolder() {
    return KESTROVA_INSTALLED_PROGRAM_FOLDER;
}

std::string InstalledFilesFolder() {
    return KESTROVA_INSTALLED_FILES_FOLDER;
}

} // namespace kestrova::platform
