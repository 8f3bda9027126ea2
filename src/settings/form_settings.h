// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "settings/form_window.h"

#include <string>

// Stores and restores a window's text boxes, check boxes and option buttons, one key per
// control in a section named after the window. The file name means what it means to the key
// store (the empty name is the default settings file), and the file it stands for is found
// once for the whole walk; a restore reads it once too. Failures are not handled here: they
// go to the caller.
namespace kestrova::IniFile {

// Sets every control whose key the file holds, in the window's order of controls; a control
// without a key keeps its value. A check box whose value is beyond the 16-bit range
// (Overflow) or does not round to 0, 1 or 2 (Invalid property value) keeps its value too; the
// walk still restores every other control and then raises the first such failure, naming
// the key.
void LoadFormSettings(FormWindow& window, const std::string& fileName);

// Writes every control's key, in the window's order of controls.
void SaveFormSettings(FormWindow& window, const std::string& fileName);

} // namespace kestrova::IniFile
