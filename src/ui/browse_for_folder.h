// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"

#include <string>

namespace kestrova::BrowseForFolder {

// Shows Qt's folder dialog, opened at initialFolder when it is not empty, in which only
// existing folders can be chosen. Returns the chosen folder's full path, or the empty text
// when the user cancelled. owner: the window the dialog belongs to, 0 for none; title: the
// dialog's title, the empty text for none.
std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title);

} // namespace kestrova::BrowseForFolder
