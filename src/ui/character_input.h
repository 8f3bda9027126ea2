// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtCore/qnamespace.h>

namespace kestrova::ui {

// True when a key press hands the focused text box a character code: printable characters
// and space, Backspace, Enter and Escape, and Ctrl with a letter (Ctrl+C, Ctrl+V). Arrows,
// Delete, function keys and Alt combinations deliver none. Decided from the key and its
// modifiers, because the text a key event carries is not reliable for control characters.
bool DeliversCharacterCode(int key, Qt::KeyboardModifiers modifiers);

} // namespace kestrova::ui
