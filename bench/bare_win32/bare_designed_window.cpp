// SPDX-License-Identifier: GPL-2.0-or-later
// A bare Win32 program with the main window's 64 controls, made as kestrova.exe makes them
// (the same classes, styles, places and font) and the same manifest, and nothing else: no
// settings, no tool-tips, no subclassed boxes, no form behind them. What kestrova.exe's start
// costs beyond this is its own. A yardstick of start_to_map_bench.

#include "form/main_form_design.h"
#include "ui/win32/control_creation.h"
#include "ui/win32/design_places.h"

#include <windows.h>

namespace {

using namespace kestrova;

LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Answer;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BareDesignedWindow";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, L"BareDesignedWindow", L"Kestrova", WS_OVERLAPPEDWINDOW,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
    const int dpi = ui::win32::DpiOf(window);
    ui::win32::SetClientSize(window, form::kMainFormWidth, form::kMainFormHeight, dpi);
    int id = 0;
    for (const form::ControlDesign* design : ui::win32::InCreationOrder(form::MainFormDesign()))
        ui::win32::CreateControl(window, *design,
                                 ui::win32::PlaceInWindow(form::MainFormDesign(), *design, dpi),
                                 ui::win32::ControlId(id++));
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
