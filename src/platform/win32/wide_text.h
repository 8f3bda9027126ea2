// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Kestrova's texts are UTF-8; Windows takes UTF-16 in its W functions and the ANSI code page in
// its A functions and in 8-bit files.
namespace kestrova::platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// The text in the ANSI code page, or nothing when a character of it has no exact counterpart
// there: Windows would put a look-alike in its place (a fullwidth quote becomes '"', which
// ends a tool's argument) or the code page's default character, and a tool or a file would
// be given another text than the user's.
[[nodiscard]] std::optional<std::string> Ansi(std::string_view utf8);
std::string Utf8FromAnsi(std::string_view ansi);

} // namespace kestrova::platform::win32
