// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

namespace kestrova::Utilities {

// True for a member of a control array: a control with an index of 0 or more. A control that
// is no member of an array has no index.
[[nodiscard]] constexpr bool IsControlArray(std::optional<int> index) {
    return index.has_value() && *index >= 0;
}

} // namespace kestrova::Utilities
