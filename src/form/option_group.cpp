// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/option_group.h"

#include <string_view>

namespace kestrova::form {

// Scans the window once and collects matching positions in ascending order. Containers are
// compared by the text of their names, not by pointer, and the buttons placed directly in the
// client area form one group. The caller must pass a valid position.
std::vector<int> OtherOptionsOfGroup(std::span<const ControlDesign> window, int position) {
    const ControlDesign& option = window[static_cast<size_t>(position)];
    const std::string_view container = option.container != nullptr ? option.container : "";
    std::vector<int> others;
    for (size_t other = 0; other < window.size(); ++other) {
        const ControlDesign& design = window[other];
        if (static_cast<int>(other) != position && design.kind == Design::OptionButton &&
            (design.container != nullptr ? design.container : "") == container)
            others.push_back(static_cast<int>(other));
    }
    return others;
}

} // namespace kestrova::form
