// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/desktop_services.h"

#include "settings/settings_commands.h"
#include "ui/browse_for_folder.h"
#include "ui/file_chooser.h"

#include <chrono>
#include <utility>

namespace kestrova::ui {

// The braces fill the struct by position, so these values must stay in the order of its members.
// The clock goes in as a function to call, not as a reading.
form::MainFormServices DesktopServices(std::function<void(kestrova::EndAction)> endAction) {
    return {kestrova::Form_Load, kestrova::Form_Unload, BrowseForFolder::BrowseFolder,
            ChooseFileWithQt,    std::move(endAction),  std::chrono::steady_clock::now};
}

} // namespace kestrova::ui
