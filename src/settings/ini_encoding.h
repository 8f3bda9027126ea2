// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a settings file holds its text, as Windows' profile functions tell it from the first
// bytes: after a UTF-8 byte-order mark the text is UTF-8, after a UTF-16 one (either byte
// order) UTF-16, and without a mark it is the system's 8-bit text (on POSIX, UTF-8). Names
// and values come and go as Kestrova's own text; a write keeps the file's encoding and its
// mark, and a file without a mark, a new one included, stays in the system's 8-bit text
// until a value comes that this text cannot hold exactly.
namespace kestrova::IniEncoding {

// The value of key in the first section named section of the file's bytes, or nothing when
// either is absent (IniText::FindValue in the file's encoding).
[[nodiscard]] std::optional<std::string> FindValue(std::string_view bytes, std::string_view section,
                                                   std::string_view key);

// The file's bytes with value stored under key in section (IniText::WithValue in the file's
// encoding). A file of the system's 8-bit text that cannot hold a character of the section,
// the key or the value exactly is rewritten in UTF-16 (little-endian, with its mark) first,
// every value kept, so that nothing is ever stored as a look-alike; UTF-8 and UTF-16 hold
// every character.
[[nodiscard]] std::string WithValue(std::string_view bytes, std::string_view section,
                                    std::string_view key, std::string_view value);

} // namespace kestrova::IniEncoding
