// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "settings/file_dialog.h"
#include "settings/form_window.h"

// The main window's handlers that move its settings to and from settings files. Each one
// settles its own failures with the Abort/Retry/Ignore protocol under the module
// "MainForm"; a failure inside the walk counts as a failure of the one statement that
// started it.
namespace kestrova {

// Restores the window from the default settings file while it opens, after removing what
// killed writes of that file left beside it.
void Form_Load(FormWindow& window);

// Stores the window into the default settings file while it closes.
void Form_Unload(FormWindow& window);

// "Load ...": restores the window from the file picked in the open dialog, if it exists;
// a cancelled dialog changes nothing. The dialog starts with the name it last held.
void cmdLoad_Click(FormWindow& window, FileDialog& dialog);

// "Save ...": stores the window into the file named in the save dialog, unless cancelled.
void cmdSave_Click(FormWindow& window, FileDialog& dialog);

} // namespace kestrova
