// SPDX-License-Identifier: GPL-2.0-or-later
// The least a Win32 window can be: a top-level window named "Kestrova" with one text box, no
// manifest, importing only what any window imports. The yardstick of start_to_map_bench.

#include <windows.h>

namespace {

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
    windowClass.lpszClassName = L"BareOneEdit";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, L"BareOneEdit", L"Kestrova", WS_OVERLAPPEDWINDOW,
                                    CW_USEDEFAULT, CW_USEDEFAULT, 610, 600, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 16,
                      32, 281, 19, window, nullptr, windowClass.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
