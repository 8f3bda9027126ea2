// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/design_places.h"

#include "form/design_layout.h"

namespace kestrova::ui::win32 {

using form::ControlDesign;

int DpiOf(HWND window) {
    HDC screen = ::GetDC(window);
    // One resolution is used across and down alike, so the vertical one stands for both.
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(window, screen);
    return dpi;
}

RECT PlaceInWindow(std::span<const ControlDesign> window, const ControlDesign& control, int dpi) {
    int left = control.left;
    int top = control.top;
    // Adds each frame's offset, from the innermost outwards, until ContainerOf finds no further
    // one.
    for (const ControlDesign* frame = form::ContainerOf(window, control); frame != nullptr;
         frame = form::ContainerOf(window, *frame)) {
        left += frame->left;
        top += frame->top;
    }
    // Converting the sum, not each offset, rounds the position only once.
    const int x = form::Pixels(left, dpi);
    const int y = form::Pixels(top, dpi);
    // The row number is the control's distance from the start of the table, so control must be an
    // element of window itself; a copy of the row would give a meaningless index.
    const int width = form::ControlWidth(window, static_cast<int>(&control - window.data()));
    return {x, y, x + form::Pixels(width, dpi), y + form::Pixels(control.height, dpi)};
}

void SetClientSize(HWND window, int widthTwips, int heightTwips, int dpi) {
    // The client area, which is then widened to the outer size that SetWindowPos expects.
    RECT frame{0, 0, form::Pixels(widthTwips, dpi), form::Pixels(heightTwips, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kestrova::ui::win32
