#include "ui/win32/error_box_watch.h"

#include "ui/win32/event_answer.h"

#include <cwchar>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using OpenBox = ErrorBoxWatch::OpenBox;

constexpr UINT_PTR kBoxSubclass = 1;

// The box about to be created on this thread.
thread_local OpenBox* t_opening = nullptr;

LRESULT AnswerInBox(const OpenBox& box, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            return 0;
        if (LOWORD(wParam) == IDHELP) {
            box.help(box.request.helpFile, box.request.helpContext);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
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
            box->hook = nullptr;
            return 0;
        },
        [] { return LRESULT{0}; });
    return next;
}

} // namespace

ErrorBoxWatch::ErrorBoxWatch(const AutoErrorHandler::BoxRequest& request, const HelpAction& help)
    : box_{request, help}, outer_(t_opening) {
    t_opening = &box_;
    box_.hook = ::SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, ::GetCurrentThreadId());
}

ErrorBoxWatch::~ErrorBoxWatch() {
    if (box_.hook != nullptr)
        ::UnhookWindowsHookEx(box_.hook);
    t_opening = outer_;
}

} // namespace kestrova::ui::win32
