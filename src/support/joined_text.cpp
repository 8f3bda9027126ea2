// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/joined_text.h"

namespace kestrova {

// Adds up the lengths first, so that the appends fit the reserved buffer; an empty list gives an
// empty string.
std::string Joined(std::initializer_list<std::string_view> parts) {
    size_t length = 0;
    for (const std::string_view part : parts)
        length += part.size();
    std::string joined;
    joined.reserve(length);
    for (const std::string_view part : parts)
        joined += part;
    return joined;
}

} // namespace kestrova
