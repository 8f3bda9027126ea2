// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

// What a lookup gave: the value when found, nothing when not. Checks on the way that the
// result and the not-found flag agree and that an absent key leaves no value behind.
inline std::optional<std::string> Lookup(const std::string& file, const std::string& section,
                                         const std::string& key) {
    std::string value = "left over";
    bool notFound = false;
    const bool found = IniFile::GetIniValue(section, key, value, notFound, file);
    EXPECT_EQ(found, !notFound);
    if (!found) {
        EXPECT_EQ(value, "");
        return std::nullopt;
    }
    return value;
}

// The bytes of a file that holds text in UTF-16 after its byte-order mark, as Notepad saves
// "Unicode" (little-endian) and "Unicode big endian".
inline std::string Utf16File(std::u16string_view text, bool littleEndian = true) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes.push_back(littleEndian ? low : high);
        bytes.push_back(littleEndian ? high : low);
    }
    return bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kestrova::testing
