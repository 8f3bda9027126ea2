// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/event_boundary.h"

#include <windows.h>

namespace kestrova::ui::win32 {

// Windows calls the program back for every message, hook and dialog notice, and no exception
// may pass back into it. Each callback answers through here: answer runs at the event
// boundary, and when it fails the message gets fallback's answer instead.
template <class Answer, class Fallback> LRESULT AnswerAtBoundary(Answer answer, Fallback fallback) {
    LRESULT result = 0;
    bool answered = false;
    form::AtEventBoundary([&] {
        result = answer();
        answered = true;
    });
    return answered ? result : fallback();
}

// The window procedure of a class whose windows each belong to an object of Window, passed
// as the creation parameter of CreateWindowExW. Window::Answer answers each message; the
// default procedure answers those that come before the object is known and those whose
// answer failed.
template <class Window>
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto byDefault = [&] { return ::DefWindowProcW(window, message, wParam, lParam); };
    if (owner == nullptr)
        return byDefault();
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return AnswerAtBoundary([&] { return owner->Answer(window, message, wParam, lParam); },
                            byDefault);
}

} // namespace kestrova::ui::win32
