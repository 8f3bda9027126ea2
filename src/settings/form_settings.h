#pragma once

#include "settings/form_window.h"

#include <string>

// Stores and restores a window's text boxes, check boxes and option buttons, one key per
// control in a section named after the window. The file name goes unchanged to the key
// store, so the empty name means the default settings file. Failures are not handled here:
// they end the walk and go to the caller.
namespace kestrova::IniFile {

// Sets every control whose key the file holds, in the window's order of controls; a control
// without a key keeps its value. Raises Overflow for a check-box value beyond the 16-bit
// range and Invalid property value for one that does not round to 0, 1 or 2, leaving the
// controls after it untouched.
void LoadFormSettings(FormWindow& window, const std::string& fileName);

// Writes every control's key, in the window's order of controls.
void SaveFormSettings(FormWindow& window, const std::string& fileName);

} // namespace kestrova::IniFile

namespace kestrova::Utilities {

// True for a member of a control array, whose key is its name followed by its index.
bool IsControlArray(const ControlInfo& control);

} // namespace kestrova::Utilities
