// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_encoding.h"

#include "platform/file_system.h"
#include "settings/ini_text.h"

#include <cstddef>
#include <cstdint>

namespace kestrova::IniEncoding {
namespace {

// Finds or stores one value in the bytes of a settings file, whichever of four encodings they are
// in. Both entry points split the bytes with PartsOf, bring the names into the file's encoding and
// leave the search or the edit to IniText. A found value is turned back into Kestrova's text,
// while a store puts the mark and any odd byte back around the edited body. When 8-bit text cannot
// hold what is to be stored, WithValue converts the body to UTF-16 and calls itself once more.
// Nothing is kept between calls.
enum class Encoding { SystemText, Utf8, Utf16LittleEndian, Utf16BigEndian };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr char16_t kReplacement = u'\uFFFD';

// A file's bytes taken apart: its mark, its text, and the odd byte that ends a UTF-16 file
// of odd length, which belongs to no character and is kept as it is.
struct Parts {
    Encoding encoding = Encoding::SystemText;
    // The three views point into the bytes given to PartsOf and are valid only as long as those
    // are.
    std::string_view mark;
    std::string_view body;
    std::string_view oddByte;
};

Parts PartsOf(std::string_view bytes) {
    Parts parts;
    for (const auto& [encoding, mark] : {std::pair{Encoding::Utf8, kUtf8Mark},
                                         {Encoding::Utf16LittleEndian, kUtf16LittleEndianMark},
                                         {Encoding::Utf16BigEndian, kUtf16BigEndianMark}}) {
        // The three marks differ in their first byte, so their order here does not matter. The
        // loop ends at the first match because bytes has then lost its mark, and what follows is
        // text even if it looks like another mark.
        if (bytes.starts_with(mark)) {
            parts.encoding = encoding;
            parts.mark = bytes.substr(0, mark.size());
            bytes.remove_prefix(mark.size());
            break;
        }
    }
    const bool utf16 =
        parts.encoding == Encoding::Utf16LittleEndian || parts.encoding == Encoding::Utf16BigEndian;
    // Units needs whole pairs. FF FE 41 00 0D splits into the mark FF FE, the body 41 00 and the
    // odd byte 0D.
    if (utf16 && bytes.size() % 2 != 0) {
        parts.oddByte = bytes.substr(bytes.size() - 1);
        bytes.remove_suffix(1);
    }
    parts.body = bytes;
    return parts;
}

// Joins byte pairs into units: 41 00 is 0x0041 in little-endian order and 0x4100 in big-endian.
// The bytes go through uint8_t because a signed char from 0x80 up would spread its sign bit over
// the other half. Surrogates are not checked, so Bytes gives back exactly what was read here.
std::u16string Units(std::string_view bytes, bool littleEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]);
        const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = littleEndian ? static_cast<char16_t>(first | second << 8)
                                : static_cast<char16_t>(first << 8 | second);
    }
    return units;
}

std::string Bytes(std::u16string_view units, bool littleEndian) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes.push_back(littleEndian ? low : high);
        bytes.push_back(littleEndian ? high : low);
    }
    return bytes;
}

// Kestrova's text in UTF-16; a byte that begins no valid UTF-8 sequence becomes U+FFFD.
std::u16string Utf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // Length of the sequence by its first byte, 0 where none can start: 80 to BF only continue
        // one, C0 and C1 would begin overlong forms, and F5 and above lie beyond Unicode.
        const size_t length = lead < 0x80                   ? 1
                              : lead >= 0xC2 && lead < 0xE0 ? 2
                              : lead >= 0xE0 && lead < 0xF0 ? 3
                              : lead >= 0xF0 && lead < 0xF5 ? 4
                                                            : 0;
        char32_t code = lead & (length == 1   ? 0x7F
                                : length == 2 ? 0x1F
                                : length == 3 ? 0x0F
                                              : 0x07);
        // The length is checked before the continuation bytes are read, so a sequence cut off by
        // the end of the text is invalid and not read past its end.
        bool valid = length != 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each further byte adds six bits. For E2 82 AC the lead leaves 0x2, then come 0x82
            // and 0x20AC, the euro sign.
            code = code << 6 | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond Unicode are no characters.
        if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000)))
            valid = false;
        if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF))
            valid = false;
        if (!valid) {
            units.push_back(kReplacement);
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 gives U+FFFD twice and then the letter A.
            ++i;
            continue;
        }
        i += length;
        if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            // Values from 0x10000 up need a surrogate pair, ten bits in each half. U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    return units;
}

// Writes one code point in the shortest form, U+20AC as E2 82 AC. It does not look for surrogates;
// Utf8 replaces those before it calls.
void AppendUtf8(std::string& text, char32_t code) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// UTF-16 in Kestrova's text; a surrogate without its partner becomes U+FFFD.
std::string Utf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired. D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600, and the
        // second unit is then skipped.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            AppendUtf8(text, 0x10000 + (char32_t(unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(text, high || low ? kReplacement : unit);
        }
    }
    return text;
}

// A file of the system's 8-bit text in UTF-16, little-endian after its mark: the form that
// Windows' profile functions read and write in Unicode, and that holds every character. Each
// value reads as it read before, so the file can take a value its 8-bit text could not hold.
std::string AsUtf16LittleEndian(std::string_view systemText) {
    return std::string(kUtf16LittleEndianMark) +
           Bytes(Utf16(platform::FromSystemText(systemText)), true);
}

} // namespace

std::optional<std::string> FindValue(std::string_view bytes, std::string_view section,
                                     std::string_view key) {
    const Parts parts = PartsOf(bytes);
    switch (parts.encoding) {
    case Encoding::SystemText: {
        // A name that the 8-bit text cannot hold is in no such file.
        const std::optional<std::string> systemSection = platform::ToSystemText(section);
        const std::optional<std::string> systemKey = platform::ToSystemText(key);
        if (!systemSection || !systemKey)
            return std::nullopt;
        const auto value = IniText::FindValue(parts.body, *systemSection, *systemKey);
        return value ? std::optional(platform::FromSystemText(*value)) : std::nullopt;
    }
    case Encoding::Utf8: {
        // Bytes that are no UTF-8 come back as U+FFFD, as Windows reads them.
        const auto value = IniText::FindValue(parts.body, section, key);
        return value ? std::optional(Utf8(Utf16(*value))) : std::nullopt;
    }
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian: {
        const bool littleEndian = parts.encoding == Encoding::Utf16LittleEndian;
        const auto value =
            IniText::FindValue(Units(parts.body, littleEndian), Utf16(section), Utf16(key));
        return value ? std::optional(Utf8(*value)) : std::nullopt;
    }
    }
    // Each encoding returns from its own case, so this serves only a value outside the
    // enumeration.
    return std::nullopt;
}

std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value) {
    const Parts parts = PartsOf(bytes);
    // IniText sees the body without the mark, which would otherwise stand in front of the first
    // line's text.
    std::string written(parts.mark);
    switch (parts.encoding) {
    case Encoding::SystemText: {
        const std::optional<std::string> systemSection = platform::ToSystemText(section);
        const std::optional<std::string> systemKey = platform::ToSystemText(key);
        const std::optional<std::string> systemValue = platform::ToSystemText(value);
        // One name or value that does not convert is enough to change the whole file's encoding.
        // The new bytes begin with the UTF-16 mark, so the inner call takes the UTF-16 case and
        // cannot come back here.
        if (!systemSection || !systemKey || !systemValue)
            return WithValue(AsUtf16LittleEndian(parts.body), section, key, value);
        written += IniText::WithValue(parts.body, *systemSection, *systemKey, *systemValue);
        break;
    }
    case Encoding::Utf8:
        // Unlike in FindValue, nothing passes through UTF-16 here, so bytes of the body that are
        // no valid UTF-8 are not turned into U+FFFD by a store.
        written += IniText::WithValue(parts.body, section, key, value);
        break;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian: {
        const bool littleEndian = parts.encoding == Encoding::Utf16LittleEndian;
        written += Bytes(IniText::WithValue(Units(parts.body, littleEndian), Utf16(section),
                                            Utf16(key), Utf16(value)),
                         littleEndian);
        break;
    }
    }
    // Has to stay last: anywhere earlier it would shift the byte pairs after it and garble their
    // characters. It is empty for the 8-bit encodings.
    written += parts.oddByte;
    return written;
}

} // namespace kestrova::IniEncoding
