// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace kestrova {

// A check box's state: 0 unticked, 1 ticked, 2 greyed.
using CheckValue = int16_t;

// True for the three states a check box can take.
constexpr bool IsCheckValue(CheckValue value) {
    return value >= 0 && value <= 2;
}

} // namespace kestrova
