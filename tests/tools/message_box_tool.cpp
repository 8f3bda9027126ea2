// SPDX-License-Identifier: GPL-2.0-or-later
// A Windows program that stops to show a message, as the indexer does when it cannot open its
// input:
//   message_box_tool TEXT
// shows a message box with TEXT (UTF-8), titled "Message box tool", and ends with exit code 3
// once it is answered, or with 4 when the system could not show it.

#include <windows.h>

#include <shellapi.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const std::wstring text = count > 1 ? arguments[1] : L"";
    if (::MessageBoxW(nullptr, text.c_str(), L"Message box tool", MB_OK | MB_ICONERROR) == 0)
        return 4;
    return 3;
}
