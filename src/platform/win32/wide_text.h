#pragma once

#include <string>
#include <string_view>

// Kestrova's texts are UTF-8; Windows takes UTF-16 in its W functions and the ANSI code page in
// its A functions and in 8-bit files.
namespace kestrova::platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
std::string Ansi(std::string_view utf8);
std::string Utf8FromAnsi(std::string_view ansi);

} // namespace kestrova::platform::win32
