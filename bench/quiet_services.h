// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form.h"

#include <chrono>
#include <optional>
#include <string>

namespace kestrova::bench {

// What a bench's window needs of the desktop: nothing is stored or restored, every dialog is
// cancelled at once and no end action is taken, so that only the window and its run are
// measured.
inline form::MainFormServices QuietServices() {
    return {
        [](FormWindow&) {},
        [](FormWindow&) {},
        [](const std::string&, form::WindowHandle, const std::string&) { return std::string(); },
        [](const form::FileRequest&) { return std::optional<std::string>(); },
        [](EndAction) {},
        [] { return std::chrono::steady_clock::now(); }};
}

} // namespace kestrova::bench
