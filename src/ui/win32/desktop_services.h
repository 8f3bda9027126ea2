// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form.h"

#include <functional>

namespace kestrova::ui::win32 {

// The services of the program's window: the settings commands over the default settings
// file, the system's folder and file dialogs, and the given end action.
form::MainFormServices DesktopServices(std::function<void(kestrova::EndAction)> endAction);

} // namespace kestrova::ui::win32
