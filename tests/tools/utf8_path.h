// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace kestrova::testing {

// The path named by a UTF-8 text. On Windows std::filesystem (libstdc++) reads a char string in
// the C runtime's locale, byte by byte in the "C" locale, though it writes paths out as UTF-8;
// a char8_t string it reads as UTF-8 everywhere.
inline std::filesystem::path Utf8Path(const std::string& text) {
    return std::u8string(text.begin(), text.end());
}

} // namespace kestrova::testing
