// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/tool_environment.h"

#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace kestrova::platform {
namespace {

constexpr const char* kUtf8Fallback = "C.UTF-8";

bool IsUtf8Locale(const std::string& name) {
    const locale_t locale =
        ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, locale)) == "UTF-8";
    ::freelocale(locale);
    return utf8;
}

// The value of the variable name in environment; empty when it is not set.
std::string Value(char** environment, std::string_view name) {
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.size() > name.size() && text.substr(0, name.size()) == name &&
            text[name.size()] == '=')
            return std::string(text.substr(name.size() + 1));
    }
    return {};
}

// The locale of character handling that a program started in environment takes, as the C
// library chooses it.
std::string SelectedLocale(char** environment) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        std::string value = Value(environment, name);
        if (!value.empty())
            return value;
    }
    return "C";
}

// "de_DE.UTF-8" for "de_DE.ISO-8859-1" or "de_DE", with any "@modifier" kept; C.UTF-8 when
// the system has no such locale.
std::string Utf8FormOf(const std::string& locale) {
    const size_t languageEnd = locale.find_first_of(".@");
    const std::string language = locale.substr(0, languageEnd);
    const size_t modifier = locale.find('@');
    if (language.empty() || language == "C" || language == "POSIX")
        return kUtf8Fallback;
    std::string utf8 =
        language + ".UTF-8" + (modifier == std::string::npos ? "" : locale.substr(modifier));
    return IsUtf8Locale(utf8) ? utf8 : kUtf8Fallback;
}

} // namespace

std::vector<std::string> ToolEnvironment(char** environment) {
    const std::string selected = SelectedLocale(environment);
    const bool utf8 = IsUtf8Locale(selected);
    std::vector<std::string> entries;
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry)
        if (utf8 || std::string_view(*entry).substr(0, 7) != "LC_ALL=")
            entries.emplace_back(*entry);
    if (!utf8)
        entries.push_back("LC_ALL=" + Utf8FormOf(selected));
    return entries;
}

ToolEnvironmentBlock::ToolEnvironmentBlock(char** environment)
    : entries_(ToolEnvironment(environment)) {
    pointers_.reserve(entries_.size() + 1);
    for (std::string& entry : entries_)
        pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
}

} // namespace kestrova::platform
