#include "platform/power.h"

#include "platform/win32/system_library.h"

#include <windows.h>

#include <powrprof.h>

namespace kestrova::platform {

void SetSuspendState(bool hibernate) {
    win32::SystemFunction<decltype(::SetSuspendState)>(L"powrprof.dll",
                                                       "SetSuspendState")(hibernate, FALSE, FALSE);
}

} // namespace kestrova::platform
