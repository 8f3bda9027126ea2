#include "ui/win32/error_box.h"

#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/event_answer.h"

#include <cwchar>
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace kestrova::ui::win32 {
namespace {

using platform::win32::Wide;

constexpr UINT_PTR kBoxSubclass = 1;

// The box while it is being made and shown.
struct OpenBox {
    const AutoErrorHandler::BoxRequest& request;
    const HelpAction& help;
    HHOOK hook = nullptr; // until the box's window has been created
};

// The box about to be created on this thread.
thread_local OpenBox* t_opening = nullptr;

// Windows' box already stays open on Escape and its close box, and sends its Help to the
// owner; Wine's closes on both, answering with Cancel, and its Help button does nothing. The
// box handles all of that itself here, the same on both.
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

// Watches this thread's windows being created until the box's own comes, and takes over its
// messages before it has any.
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

int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, const HelpAction& help) {
    OpenBox box{request, help};
    OpenBox* const outer = t_opening;
    t_opening = &box;
    box.hook = ::SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, ::GetCurrentThreadId());
    const int answer =
        ::MessageBoxW(nullptr, Wide(request.text).c_str(), Wide(request.title).c_str(),
                      MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_HELP | MB_TASKMODAL);
    const DWORD error = ::GetLastError();
    if (box.hook != nullptr)
        ::UnhookWindowsHookEx(box.hook);
    t_opening = outer;
    switch (answer) {
    case IDRETRY:
        return AutoErrorHandler::Retry;
    case IDIGNORE:
        return AutoErrorHandler::Ignore;
    case 0:
        throw Failure(static_cast<int32_t>(error), "The error box could not be shown");
    default:
        return AutoErrorHandler::Abort;
    }
}

void OpenHelpFile(const std::string& helpFile, int32_t) {
    if (!helpFile.empty())
        platform::win32::SystemFunction<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW")(
            nullptr, L"open", Wide(helpFile).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace kestrova::ui::win32
