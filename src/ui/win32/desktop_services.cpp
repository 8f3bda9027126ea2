// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/desktop_services.h"

#include "settings/settings_commands.h"
#include "ui/win32/browse_for_folder.h"
#include "ui/win32/file_chooser.h"

#include <chrono>
#include <utility>

namespace kestrova::ui::win32 {

form::MainFormServices DesktopServices(std::function<void(kestrova::EndAction)> endAction) {
    // The values are matched by position, so their order must stay the one MainFormServices takes
    // them in. The steady clock is unaffected by changes to the system time.
    return {kestrova::Form_Load,   kestrova::Form_Unload, BrowseForFolder::BrowseFolder,
            ChooseFileWithWindows, std::move(endAction),  std::chrono::steady_clock::now};
}

} // namespace kestrova::ui::win32
