// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/end_countdown_window.h"

#include "platform/win32/wide_text.h"
#include "ui/win32/control_creation.h"
#include "ui/win32/design_places.h"
#include "ui/win32/event_answer.h"
#include "ui/win32/focus_keeping.h"
#include "ui/win32/window_text.h"

#include <stdexcept>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::EndCountdownDesign;
using platform::win32::Wide;

constexpr wchar_t kClassName[] = L"KestrovaEndCountdown";
// WS_VISIBLE is left out, so the window stays hidden until Show.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
constexpr UINT_PTR kTimer = 1;
// The time shown moves on within a fifth of a second of its second.
constexpr UINT kTickMilliseconds = 200;

void RegisterWindowClass() {
    // Runs once, at the first countdown window; later ones reuse the class. A failed registration
    // is kept too, so each later attempt raises the same error.
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProcedure<EndCountdownWindow>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (registered == 0)
        throw std::runtime_error("could not register the countdown's class");
}

// Matches what IdOf gives the button only as long as the row of cmdNow is not marked cancel.
const int kNow = ControlId(form::EndCountdownPosition("cmdNow"));

// The dialog keys press the button whose identifier is IDCANCEL on Escape.
int IdOf(int position) {
    // Row 2 gets 102, but IDCANCEL if it is marked cancel. The numbers from ControlId start at 100
    // and so cannot meet IDCANCEL, which is 2.
    return EndCountdownDesign()[static_cast<size_t>(position)].cancel ? IDCANCEL
                                                                      : ControlId(position);
}

} // namespace

EndCountdownWindow::EndCountdownWindow(form::EndCountdown& countdown) : countdown_(countdown) {
    RegisterWindowClass();
    // An owner that is never shown: an owned window gets no taskbar button of its own.
    owner_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    window_ =
        ::CreateWindowExW(kExtendedStyle, kClassName, Wide(form::kEndCountdownCaption).c_str(),
                          kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          owner_, nullptr, ::GetModuleHandleW(nullptr), this);
    // A constructor that fails runs no destructor: the windows made so far, which point at
    // this object, go with it.
    try {
        // Checked inside the try, so that if only one of the two windows was made, it is destroyed
        // as well.
        if (owner_ == nullptr || window_ == nullptr)
            throw std::runtime_error("could not create the countdown's window");
        const int dpi = DpiOf(window_);
        SetClientSize(window_, form::kEndCountdownWidth, form::kEndCountdownHeight, dpi);
        controls_.resize(EndCountdownDesign().size());
        for (const ControlDesign* design : InCreationOrder(EndCountdownDesign())) {
            // Creation follows the z-order, but each handle is stored at its row in the table,
            // which is the number Control and SetText go by.
            const int position = static_cast<int>(design - EndCountdownDesign().data());
            controls_[static_cast<size_t>(position)] =
                CreateControl(window_, *design, PlaceInWindow(EndCountdownDesign(), *design, dpi),
                              IdOf(position));
        }
    } catch (...) {
        DestroyWindows();
        throw;
    }
    // The button that has the focus at the first Show; after that KeepFocus replaces it with the
    // control last used.
    focus_ = Control(form::EndCountdownPosition("cmdNow"));
}

EndCountdownWindow::~EndCountdownWindow() {
    DestroyWindows();
}

void EndCountdownWindow::DestroyWindows() {
    // The dialog goes first, since destroying the owner would destroy it as well. Its controls go
    // with it, and WM_NCDESTROY clears window_.
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (owner_ != nullptr)
        ::DestroyWindow(owner_);
}

void EndCountdownWindow::SetText(int control, const std::string& text) {
    SetTextOf(Control(control), text);
}

void EndCountdownWindow::Show() {
    ::SetTimer(window_, kTimer, kTickMilliseconds, nullptr);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    ::SetFocus(focus_);
}

// Only hides the window and stops its ticks, so Show can bring the same window back.
void EndCountdownWindow::Close() {
    ::KillTimer(window_, kTimer);
    ::ShowWindow(window_, SW_HIDE);
}

LRESULT EndCountdownWindow::Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Escape arrives here too: the dialog keys send IDCANCEL with a high word of 0, which is
        // also the value of BN_CLICKED.
        if (HIWORD(wParam) == BN_CLICKED) {
            if (LOWORD(wParam) == IDCANCEL)
                countdown_.cmdCancel_Click();
            else if (LOWORD(wParam) == kNow)
                countdown_.cmdNow_Click();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kTimer)
            countdown_.Tick();
        return 0;
    case WM_CLOSE:
        // The close box counts as Cancel. Passing the message on to DefWindowProcW would destroy
        // the window while this object still uses it.
        countdown_.cmdCancel_Click();
        return 0;
    case WM_ACTIVATE:
        // Answered here in full, because DefWindowProcW would give the focus to the window itself
        // and not to a control.
        KeepFocus(window, wParam, focus_);
        return 0;
    case WM_NCDESTROY:
        // The last message the window gets. The handle is dead afterwards, so it is cleared to
        // keep DestroyWindows from using it again.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kestrova::ui::win32
