// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/help_file.h"

#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <shellapi.h>

namespace kestrova::ui::win32 {

// Passes a non-empty name to the shell's open verb, which starts the program registered for the
// file's type; ShellExecuteW's result is not looked at.
void OpenHelpFile(const std::string& helpFile, int32_t) {
    if (!helpFile.empty())
        platform::win32::SystemFunction<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW")(
            nullptr, L"open", platform::win32::Wide(helpFile).c_str(), nullptr, nullptr,
            SW_SHOWNORMAL);
}

} // namespace kestrova::ui::win32
