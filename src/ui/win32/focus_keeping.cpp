// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/focus_keeping.h"

namespace kestrova::ui::win32 {

// Saves and restores a window's focused control through the caller's variable, leaving the focus
// alone while the window is minimized, and moves the focus between its controls on request.
void KeepFocus(HWND window, WPARAM activation, HWND& focus) {
    if (LOWORD(activation) == WA_INACTIVE) {
        HWND focused = ::GetFocus();
        if (focused != nullptr && ::IsChild(window, focused))
            focus = focused;
    } else if (focus != nullptr && HIWORD(activation) == 0) {
        ::SetFocus(focus);
    }
}

void MoveFocus(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    // A nonzero low word says that wParam is the control itself; otherwise a nonzero wParam asks
    // for the previous control.
    if (LOWORD(lParam) != 0)
        target = reinterpret_cast<HWND>(wParam);
    else
        target = ::GetNextDlgTabItem(window, ::GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (target != nullptr && ::IsChild(window, target))
        ::SetFocus(target);
}

} // namespace kestrova::ui::win32
