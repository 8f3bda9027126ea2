#pragma once

#include <QDBusConnection>

#include <string>

namespace kestrova::platform {

// Asks logind on bus for an inhibitor lock that blocks sleep and idle actions, for the
// program "Kestrova" and why; the lock's file descriptor, which holds it until closed. -1
// where there is no such bus or logind does not give one, after one line on standard error
// that says why.
[[nodiscard]] int InhibitSleep(QDBusConnection bus, const std::string& why);

} // namespace kestrova::platform
