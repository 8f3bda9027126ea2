// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <string>

// The message boxes that a program shows: a program that stops to ask waits for the user,
// who must be able to see the box. Kestrova on Windows and its launcher under Wine
// (src/wine_launcher) both look for them, so this stands alone, for the launcher's build too.
namespace kestrova::platform::win32 {

// The control that holds a message box's text, in Windows' boxes and in Wine's.
inline constexpr int kMessageBoxTextId = 0xFFFF;

// Looks for the boxes of one program. Each look is a few calls to the window system, which
// under Wine are each a call to its server, so it looks only at dialog windows.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(DWORD processId) : processId_(processId) {}

    // The text, in UTF-8, of a visible message box of the program that no earlier look has
    // found, after the box has been brought to the front; nothing when there is none. Never
    // sends the program a message, so a program that answers none cannot stop the look.
    std::optional<std::string> NewBox() {
        for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(box, &owner);
            if (owner != processId_ || !::IsWindowVisible(box) || !seen_.insert(box).second)
                continue;
            const HWND text = ::GetDlgItem(box, kMessageBoxTextId);
            if (text == nullptr)
                continue;
            ::SetForegroundWindow(box);
            return Utf8Text(text);
        }
        return std::nullopt;
    }

private:
    static std::string Utf8Text(HWND window) {
        wchar_t text[4096] = {};
        const int length = ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
        return utf8;
    }

    DWORD processId_;
    std::set<HWND> seen_;
};

} // namespace kestrova::platform::win32
