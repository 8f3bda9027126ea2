// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"

#include <span>
#include <vector>

namespace kestrova::form {

// The option buttons that share the container of the option button at position, itself left
// out. Selecting a button clears them: a click does so in every toolkit, and the form does so
// when code selects, since a toolkit's own call to set a tick does not.
[[nodiscard]] std::vector<int> OtherOptionsOfGroup(std::span<const ControlDesign> window,
                                                   int position);

} // namespace kestrova::form
