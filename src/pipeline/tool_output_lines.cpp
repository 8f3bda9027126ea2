// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/tool_output_lines.h"

namespace kestrova {

std::string_view AfterControlCharacters(std::string_view text) {
    size_t at = 0;
    // Spaces are skipped too. Without the cast, bytes from 0x80 up would be negative where char is
    // signed and be skipped as control characters.
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
        ++at;
    return text.substr(at);
}

int LeadingPercent(std::string_view text, std::string_view suffix) {
    int value = 0;
    size_t digits = 0;
    // Reads up to four digits so that a longer number is refused, not cut to three: with suffix
    // "%", "42%" gives 42 and "1000%" gives -1. Values above 100, such as 999, are returned as
    // they are.
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + (text[digits++] - '0');
    if (digits == 0 || digits > 3 || text.substr(digits, suffix.size()) != suffix)
        return -1;
    return value;
}

} // namespace kestrova
