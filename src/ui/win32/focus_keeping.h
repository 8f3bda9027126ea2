#pragma once

#include <windows.h>

namespace kestrova::ui::win32 {

// For WM_ACTIVATE: a window that is not a dialog keeps its focused control across
// activations only when it remembers it. Remembers it in focus when the window goes
// inactive and gives it the focus back when the window is activated again.
void KeepFocus(HWND window, WPARAM activation, HWND& focus);

} // namespace kestrova::ui::win32
