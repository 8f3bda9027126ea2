// SPDX-License-Identifier: GPL-2.0-or-later
// Does what a user of kestrova.exe does for a test under Wine: waits for Kestrova's window,
// presses its Start button, waits until the run has ended, writes the window's caption then on
// standard output and closes the window, which stores its settings as at every close.
//
//     press_start.exe
//
// Ends with status 1 when no window shows within a minute.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Found {
    HWND window = nullptr;
};

BOOL CALLBACK TakeKestrova(HWND window, LPARAM found) {
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    if (::IsWindowVisible(window) && std::wstring(title).rfind(L"Kestrova", 0) == 0) {
        reinterpret_cast<Found*>(found)->window = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK TakeStart(HWND control, LPARAM found) {
    wchar_t text[64] = {};
    ::GetWindowTextW(control, text, 64);
    // The caption marks its access key.
    if (std::wstring(text) == L"&Start") {
        reinterpret_cast<Found*>(found)->window = control;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main() {
    Found main;
    for (int tries = 0; main.window == nullptr && tries < 600; ++tries) {
        ::EnumWindows(TakeKestrova, reinterpret_cast<LPARAM>(&main));
        if (main.window == nullptr)
            ::Sleep(100);
    }
    if (main.window == nullptr) {
        std::fprintf(stderr, "press_start: no window of Kestrova\n");
        return 1;
    }
    Found start;
    ::EnumChildWindows(main.window, TakeStart, reinterpret_cast<LPARAM>(&start));
    if (start.window == nullptr) {
        std::fprintf(stderr, "press_start: no Start button\n");
        return 1;
    }
    // The click's handler is the whole run, so the message returns once the run has ended.
    ::SendMessageW(start.window, BM_CLICK, 0, 0);
    wchar_t caption[512] = {};
    ::GetWindowTextW(main.window, caption, 512);
    char utf8[2048] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
    std::fflush(stdout);
    ::PostMessageW(main.window, WM_CLOSE, 0, 0);
    return 0;
}
