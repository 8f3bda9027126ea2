// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"

#include <string>
#include <windows.h>

namespace kestrova::BrowseForFolder {

// Shows the shell's folder-browse dialog, in which only file-system folders can be confirmed,
// with initialFolder selected as soon as the dialog has started when it is not empty. Returns
// the chosen folder's full path, or the empty text when the user cancelled or the choice has
// no file-system path. owner: the window the dialog belongs to, 0 for none; title: the line
// above the tree, the empty text for none.
std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title);

// The dialog's reports while it runs: selects the initial folder, which callerData holds
// with whether the selection has changed, when it has started. Always 0.
int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM data, LPARAM callerData);

} // namespace kestrova::BrowseForFolder
