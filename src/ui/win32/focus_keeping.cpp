#include "ui/win32/focus_keeping.h"

namespace kestrova::ui::win32 {

void KeepFocus(HWND window, WPARAM activation, HWND& focus) {
    if (LOWORD(activation) == WA_INACTIVE) {
        HWND focused = ::GetFocus();
        if (focused != nullptr && ::IsChild(window, focused))
            focus = focused;
    } else if (focus != nullptr && HIWORD(activation) == 0) {
        ::SetFocus(focus);
    }
}

} // namespace kestrova::ui::win32
