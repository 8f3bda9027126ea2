// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>

namespace kestrova::ui {

// The application's icon, in 16, 32 and 48 pixels.
QIcon ApplicationIcon();

// The 16 x 15 picture of the browse buttons: an open folder with a curved arrow.
QIcon FolderPicture();

} // namespace kestrova::ui
