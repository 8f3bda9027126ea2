// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/check_value.h"
#include "support/error_info.h"

#include <array>
#include <cstddef>

namespace kestrova::form {

// A toolkit's three check-box states in the order of the check values: unticked, ticked,
// greyed.
template <class State> using CheckStates = std::array<State, 3>;

// The toolkit's state for a check value. A value outside 0 to 2 is refused, as a check box
// refuses it: the walk refuses such values before, so this guards every other caller.
template <class State> State ToolkitCheckState(const CheckStates<State>& states, CheckValue value) {
    if (!IsCheckValue(value))
        throw failures::InvalidPropertyValue();
    return states[static_cast<size_t>(value)];
}

// The check value of a toolkit's state; a state that is none of the three reads as unticked.
template <class State> CheckValue CheckValueOf(const CheckStates<State>& states, State state) {
    for (size_t value = 1; value < states.size(); ++value)
        if (states[value] == state)
            return static_cast<CheckValue>(value);
    return 0;
}

// The state a click leaves: it ticks a box that is not ticked, a greyed one too, and clears a
// ticked one. Only code greys a box (a settings file may hold 2).
[[nodiscard]] constexpr CheckValue CheckValueAfterClick(CheckValue value) {
    return value == 1 ? 0 : 1;
}

} // namespace kestrova::form
