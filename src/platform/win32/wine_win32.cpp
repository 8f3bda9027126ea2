// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wine.h"

#include "support/error_info.h"

// Kestrova on Windows starts Windows programs itself: none runs under Wine, whose names and
// code page are therefore never asked for.
namespace kestrova::platform {

bool RunsUnderWine(const std::string&) {
    return false;
}

WineView AskWine(const std::string& program, const std::vector<std::string>&,
                 const std::function<void(int32_t)>&) {
    throw failures::FileNotFound(program);
}

std::string InCodePage(std::string_view text, uint32_t) {
    return std::string(text);
}

} // namespace kestrova::platform
