// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/wine_launcher_file.h"

#include "platform/file_system.h"
#include "platform/installation.h"
#include "platform/posix/program_search.h"

namespace kestrova::platform {

// Beside the program in a build or a copy of it; else among the installed program's own
// files, where the folder of programs holds programs of this system only. That place is
// fixed, never found from where the program is: a copy of the program in a shared folder
// must not run a launcher that another user put beside that folder.
std::string WineLauncherFile() {
    std::string launcher = ProgramFolder() + '/' + kWineLauncher;
    if (!IsRegularFile(launcher))
        launcher = InstalledFilesFolder() + '/' + kWineLauncher;
    return launcher;
}

} // namespace kestrova::platform
