// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <windows.h>

namespace kestrova::testing {

// Answers the next dialog window that this thread brings up, as a person would, with no
// timer: once the dialog has set itself up (its WM_INITDIALOG has returned), answer runs with
// it, looks at it and posts what the person does, which the dialog's own loop then handles in
// order.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(HWND)> answer)
        : DialogDriver(std::vector<std::function<void(HWND)>>{std::move(answer)}) {}
    // Answers the dialogs that come one after the other (a question a dialog asks, say), each
    // with its answer.
    explicit DialogDriver(std::vector<std::function<void(HWND)>> answers)
        : answers_(std::move(answers)) {
        if (current_ != nullptr)
            throw std::logic_error("one dialog driver at a time");
        current_ = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, Watch, nullptr, ::GetCurrentThreadId());
    }
    ~DialogDriver() {
        if (hook_ != nullptr)
            ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool Answered() const { return hook_ == nullptr; }

private:
    static bool IsTopLevelDialog(HWND window) {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        return std::wstring_view(name) == L"#32770" &&
               (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
    }

    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        const LRESULT next = ::CallNextHookEx(nullptr, code, wParam, lParam);
        DialogDriver* driver = current_;
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        HWND window = message->hwnd;
        if (code == HC_ACTION && message->message == WM_INITDIALOG && driver != nullptr &&
            driver->hook_ != nullptr && IsTopLevelDialog(window)) {
            const std::function<void(HWND)> answer = driver->answers_[driver->answered_++];
            if (driver->answered_ == driver->answers_.size()) {
                ::UnhookWindowsHookEx(driver->hook_);
                driver->hook_ = nullptr;
            }
            answer(window);
        }
        return next;
    }

    static inline thread_local DialogDriver* current_ = nullptr;
    std::vector<std::function<void(HWND)>> answers_;
    size_t answered_ = 0;
    HHOOK hook_ = nullptr;
};

// What a person does in a dialog, posted so that it comes in order.
inline void PostClick(HWND dialog, int button) {
    ::PostMessageW(::GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

inline void PostKey(HWND window, WORD key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

} // namespace kestrova::testing
