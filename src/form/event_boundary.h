// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

namespace kestrova::form {

// Runs action where the toolkit delivers an event: a failure that no procedure settled (a
// handler without the protocol, a failure while the error box is shown) ends here, with one
// line on standard error, and the program goes on. The event's procedures are its own
// (Procedure::SeparateEvent), also when it comes while a run waits for a tool.
void AtEventBoundary(const std::function<void()>& action);

} // namespace kestrova::form
