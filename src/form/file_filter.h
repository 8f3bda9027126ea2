// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kestrova::form {

// One entry of a file dialog's list of file types.
struct FileFilter {
    std::string description;
    std::string pattern;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The filter text of the window's file dialog, "description|pattern|description|pattern…",
// as its entries; a text without "|" is a bare pattern that names itself.
[[nodiscard]] std::vector<FileFilter> FileFilters(const std::string& filter);

// What a save dialog adds to a name typed without an extension: the first entry's, "ini" for
// "*.ini"; empty when that pattern names no single extension.
[[nodiscard]] std::string DefaultExtension(const std::string& filter);

} // namespace kestrova::form
