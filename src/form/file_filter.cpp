// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/file_filter.h"

namespace kestrova::form {

std::vector<FileFilter> FileFilters(const std::string& filter) {
    if (filter.find('|') == std::string::npos)
        return {{filter, filter}};
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // The last piece has no bar after it, so the loop leaves it over.
    parts.push_back(filter.substr(start));
    std::vector<FileFilter> filters;
    // Pieces are taken in pairs, and a last description without a pattern is dropped: "A|*.a|B"
    // gives only the entry A.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

std::string DefaultExtension(const std::string& filter) {
    const std::vector<FileFilter> filters = FileFilters(filter);
    if (filters.empty())
        return {};
    const std::string& pattern = filters.front().pattern;
    // The search starts behind the leading "*.", so "*.ini" passes and gives "ini", while "*.*"
    // and "*.a;*.b" give nothing.
    if (!pattern.starts_with("*.") || pattern.find_first_of("*?;", 2) != std::string::npos)
        return {};
    return pattern.substr(2);
}

} // namespace kestrova::form
