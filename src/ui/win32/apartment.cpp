// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/apartment.h"

#include "platform/win32/system_library.h"

#include <objbase.h>

namespace kestrova::ui::win32 {

void EnterApartment() {
    static bool entered = false;
    if (entered)
        return;
    // A thread already in an apartment of its own keeps it; COM's objects then run in that.
    (void)platform::win32::SystemFunction<decltype(::CoInitializeEx)>(
        L"ole32.dll", "CoInitializeEx")(nullptr, COINIT_APARTMENTTHREADED);
    entered = true;
}

} // namespace kestrova::ui::win32
