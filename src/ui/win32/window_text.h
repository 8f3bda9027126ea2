// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <windows.h>

namespace kestrova::ui::win32 {

// A window's text, and a new one: UTF-8 here, UTF-16 for the system's wide functions.
[[nodiscard]] std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);

} // namespace kestrova::ui::win32
