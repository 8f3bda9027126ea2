#pragma once

#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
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

// The names in a folder, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kestrova::testing
