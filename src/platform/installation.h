// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// Where `cmake --install` and the Debian package put Kestrova, as the build was configured.
// On Windows there is no such place: Kestrova is a single program, copied wherever its user
// keeps it, and both are empty.
namespace kestrova::platform {

// The folder of the installed program (such as /usr/bin), shared by every user of the
// machine.
[[nodiscard]] std::string InstalledProgramFolder();

// The folder of the installed program's own other files (such as /usr/lib/kestrova), which
// only the system can write.
[[nodiscard]] std::string InstalledFilesFolder();

} // namespace kestrova::platform
