// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova::platform {

// Asks logind for an inhibitor lock that blocks sleep and idle actions, for the program
// "Kestrova" and why, on the system bus or on the bus at busAddress; the lock's file
// descriptor, which holds it until closed. -1 where there is no such bus or logind does not
// give one, after one line on standard error that says why.
[[nodiscard]] int InhibitSleep(const std::string& why, const std::string& busAddress = {});

} // namespace kestrova::platform
