#include "platform/power.h"

#include <windows.h>

#include <powrprof.h>

namespace kestrova::platform {

void SetSuspendState(bool hibernate) {
    ::SetSuspendState(hibernate, FALSE, FALSE);
}

} // namespace kestrova::platform
