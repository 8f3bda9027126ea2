// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <windows.h>

namespace kestrova::ui::win32 {

// For WM_ACTIVATE: a window that is not a dialog keeps its focused control across
// activations only when it remembers it. Remembers it in focus when the window goes
// inactive and gives it the focus back when the window is activated again.
void KeepFocus(HWND window, WPARAM activation, HWND& focus);

// For WM_NEXTDLGCTL, as a dialog answers it: the dialog keys send it to move the focus, to
// a given control or to the next or previous one in the tab order, as a label's access key
// does. The window is no dialog, so it answers here.
void MoveFocus(HWND window, WPARAM wParam, LPARAM lParam);

} // namespace kestrova::ui::win32
