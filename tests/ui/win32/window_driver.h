// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"
#include "form/scripted_services.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/design_places.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/window_text.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

#include <commctrl.h>

namespace kestrova::testing {

// The Win32 window over scripted services, used as a person would: clicks on its buttons,
// keys typed into its boxes, text set in them.
class WindowDriver {
public:
    WindowDriver() { window.Show(SW_SHOWNORMAL); }

    HWND Control(const char* name) const { return window.Control(form::MainFormPosition(name)); }
    // A click, and whatever it leaves queued for once its handler has returned.
    void Click(const char* button) {
        ::SendMessageW(Control(button), BM_CLICK, 0, 0);
        ui::win32::HandleWaitingMessages();
    }
    std::string Text(const char* box) const { return ui::win32::TextOf(Control(box)); }
    void SetText(const char* box, const std::string& text) {
        ui::win32::SetTextOf(Control(box), text);
    }
    // Keys pressed and released on the keyboard, one chord after the other, with the focus in
    // control (or where it is, for nullptr): they reach it through the input queue and the
    // window's message loop.
    void Press(const char* control, const std::vector<std::vector<WORD>>& chords,
               HWND topLevel = nullptr) {
        ::SetForegroundWindow(topLevel != nullptr ? topLevel : window.Window());
        if (control != nullptr)
            ::SetFocus(Control(control));
        std::vector<INPUT> inputs;
        for (const std::vector<WORD>& chord : chords) {
            for (WORD key : chord)
                inputs.push_back(Key(key, 0));
            for (auto key = chord.rbegin(); key != chord.rend(); ++key)
                inputs.push_back(Key(*key, KEYEVENTF_KEYUP));
        }
        if (!inputs.empty() && ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(),
                                           sizeof(INPUT)) != inputs.size())
            throw std::runtime_error("the keys could not be sent");
        ui::win32::HandleWaitingMessages();
    }
    bool Checked(const char* button) const {
        return ::SendMessageW(Control(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    static INPUT Key(WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        return input;
    }

    ScriptedServices services;
    ui::win32::MainWindow window{services.Services()};
    form::MainForm& mainForm = window.Form();
};

// The window's class name.
inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// A control's box in its parent's client area.
inline RECT PlaceOf(HWND control) {
    RECT place;
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline SIZE ClientSizeOf(HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The colour of a pixel of the window's client area as the window draws it.
inline COLORREF PixelOf(HWND window, int x, int y) {
    const SIZE size = ClientSizeOf(window);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    HGDIOBJ previous = ::SelectObject(memory, picture);
    ::PrintWindow(window, memory, PW_CLIENTONLY);
    const COLORREF colour = ::GetPixel(memory, x, y);
    ::SelectObject(memory, previous);
    ::DeleteObject(picture);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

// The colour of a control's ground: a pixel at the right end of its client area, half-way
// down, where no caption reaches and an empty box shows nothing but its ground.
inline COLORREF GroundOf(HWND control) {
    const SIZE size = ClientSizeOf(control);
    return PixelOf(control, size.cx - 2, size.cy / 2);
}

// The main window's tool-tip controls.
inline std::vector<HWND> ToolTipWindowsOf(const ui::win32::MainWindow& main) {
    std::vector<HWND> found;
    HWND toolTips = nullptr;
    while ((toolTips = ::FindWindowExW(nullptr, toolTips, TOOLTIPS_CLASSW, nullptr)) != nullptr)
        if (::GetWindow(toolTips, GW_OWNER) == main.Window())
            found.push_back(toolTips);
    return found;
}

// What the system asks a window when the pointer moves over the control at position.
inline void MovePointerOver(const ui::win32::MainWindow& main, int position) {
    ::SendMessageW(main.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(main.Control(position)),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// What the main window's tool-tip control shows for the control at position, once the
// pointer has moved over the window.
inline std::string ShownToolTip(const ui::win32::MainWindow& main, int position) {
    MovePointerOver(main, form::MainFormPosition("cmdStart"));
    const std::vector<HWND> toolTipWindows = ToolTipWindowsOf(main);
    HWND toolTips = toolTipWindows.empty() ? nullptr : toolTipWindows.front();
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = main.Window();
    // A frame's tool is its box in the window.
    info.uId = form::MainFormDesign()[static_cast<size_t>(position)].kind == form::Design::Frame
                   ? static_cast<UINT_PTR>(position)
                   : reinterpret_cast<UINT_PTR>(main.Control(position));
    std::wstring text(1024, L'\0');
    info.lpszText = text.data();
    ::SendMessageW(toolTips, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    return platform::win32::Utf8(text.c_str());
}

inline constexpr COLORREF kAttention = RGB(255, 192, 128);

} // namespace kestrova::testing

// Boxes compared and shown by the tests; RECT is Windows' own, in the global namespace.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
