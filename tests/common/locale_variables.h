// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::testing {

// POSIX: LANG set as given for the life of the scope, LC_ALL and LC_CTYPE unset, so that the
// locale that a program started meanwhile takes is LANG's.
class LocaleVariables {
public:
    explicit LocaleVariables(const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        if (lang != nullptr)
            ::setenv("LANG", lang, 1);
    }
    ~LocaleVariables() {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_CTYPE"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

} // namespace kestrova::testing
