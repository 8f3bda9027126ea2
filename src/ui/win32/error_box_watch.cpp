// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/error_box_watch.h"

#include "ui/win32/event_answer.h"

#include <algorithm>
#include <cwchar>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using OpenBox = ErrorBoxWatch::OpenBox;

// Changes how a system message box behaves from outside it. The watch's constructor publishes its
// box in t_opening and sets a CBT hook for this thread; the hook subclasses the next dialog window
// created and then removes itself, and from there on BoxProcedure sees the box's messages ahead of
// the system. The hook and the subclass hold only a pointer to the OpenBox inside the watch, so
// the watch must outlive the box. The destructor removes a hook that found no dialog and gives
// t_opening back to the outer watch.
constexpr UINT_PTR kBoxSubclass = 1;

// The box about to be created on this thread.
thread_local OpenBox* t_opening = nullptr;

// Places the box over the middle of the window, inside the screen's work area.
void Centre(HWND box, HWND window) {
    RECT boxPlace, windowPlace;
    if (window == nullptr || !::IsWindowVisible(window) || !::GetWindowRect(box, &boxPlace) ||
        !::GetWindowRect(window, &windowPlace))
        return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const LONG width = boxPlace.right - boxPlace.left;
    const LONG height = boxPlace.bottom - boxPlace.top;
    LONG left = (windowPlace.left + windowPlace.right - width) / 2;
    LONG top = (windowPlace.top + windowPlace.bottom - height) / 2;
    // The left and top limits win over the right and bottom ones, so a box larger than the work
    // area keeps its upper left corner in view. In an area from 0 to 1920, a box 300 wide wanted
    // at 1800 goes to 1620.
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
    ::SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AnswerInBox(const OpenBox& box, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The system places its box in the middle of the screen as it sets it up.
    case WM_INITDIALOG: {
        const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
        Centre(window, box.centreOn);
        return result;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            return 0;
        if (LOWORD(wParam) == IDHELP) {
            box.help(box.request.helpFile, box.request.helpContext);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a system command's wParam itself, so they are
        // masked off before the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 0;
        break;
    case WM_HELP: // F1
        box.help(box.request.helpFile, box.request.helpContext);
        return TRUE;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR box) {
    // A subclass has to come off before its window is gone; the message itself still goes on to
    // the system below.
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(window, BoxProcedure, kBoxSubclass);
    return AnswerAtBoundary(
        [&] {
            return AnswerInBox(*reinterpret_cast<const OpenBox*>(box), window, message, wParam,
                               lParam);
        },
        [&] { return ::DefSubclassProc(window, message, wParam, lParam); });
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wcscmp(name, L"#32770") == 0;
}

LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam) {
    // The other hooks' answer is taken first and returned whatever happens below, since a nonzero
    // one forbids the window's creation.
    const LRESULT next = ::CallNextHookEx(nullptr, code, wParam, lParam);
    AnswerAtBoundary(
        [&]() -> LRESULT {
            HWND window = reinterpret_cast<HWND>(wParam);
            OpenBox* box = t_opening;
            if (code != HCBT_CREATEWND || box == nullptr || box->hook == nullptr ||
                !IsDialog(window))
                return 0;
            ::SetWindowSubclass(window, BoxProcedure, kBoxSubclass,
                                reinterpret_cast<DWORD_PTR>(box));
            ::UnhookWindowsHookEx(box->hook);
            // Null marks the box as found, so the destructor does not remove the hook a second
            // time.
            box->hook = nullptr;
            return 0;
        },
        [] { return LRESULT{0}; });
    return next;
}

} // namespace

ErrorBoxWatch::ErrorBoxWatch(const AutoErrorHandler::BoxRequest& request, const HelpAction& help,
                             HWND centreOn)
    : box_{request, help, centreOn}, outer_(t_opening) {
    t_opening = &box_;
    box_.hook = ::SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, ::GetCurrentThreadId());
}

ErrorBoxWatch::~ErrorBoxWatch() {
    if (box_.hook != nullptr)
        ::UnhookWindowsHookEx(box_.hook);
    t_opening = outer_;
}

} // namespace kestrova::ui::win32
