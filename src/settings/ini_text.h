// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of settings text, apart from any file and its encoding. They follow the profile
// functions of Windows, so that a file written or edited there reads the same here: names
// match regardless of letter case and of blanks around them, the value is what follows the
// first "=" without blanks at its ends and without one pair of enclosing quotes, only the
// first of two equal sections and the first of two equal keys count, lines beginning with ";"
// and lines without "=" hold no key, and CR LF, LF and CR all end a line. Blanks are spaces,
// tabs, vertical tabs, form feeds and Ctrl-Z, the end-of-file mark of old DOS editors.
//
// The text is either 8-bit (a code page or UTF-8) or UTF-16, one code unit per character of
// the rules; the caller has taken any byte-order mark off.
namespace kestrova::IniText {

// The value of key in the first section named section, or nothing when either is absent.
[[nodiscard]] std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                                   std::string_view key);
[[nodiscard]] std::optional<std::u16string>
FindValue(std::u16string_view text, std::u16string_view section, std::u16string_view key);

// The part of a value that a settings line can hold: everything before its first CR or LF.
[[nodiscard]] std::string_view FirstLine(std::string_view value);
[[nodiscard]] std::u16string_view FirstLine(std::u16string_view value);

// The text with FirstLine(value) stored under key in section, so that FindValue gives it
// back exactly. Only the key's line changes; a missing key is added after the last key of
// its section, a missing section at the end of the text. Every other code unit stays as it
// was.
[[nodiscard]] std::string WithValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value);
[[nodiscard]] std::u16string WithValue(std::u16string_view text, std::u16string_view section,
                                       std::u16string_view key, std::u16string_view value);

} // namespace kestrova::IniText
