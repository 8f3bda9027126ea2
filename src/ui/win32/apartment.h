// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace kestrova::ui::win32 {

// Puts the thread in a single-threaded apartment, as the system's dialogs and the taskbar
// button need it, the first time one is used rather than at start: COM's libraries are large,
// and many uses of the program show no dialog and run nothing. The thread stays in it until the
// program ends.
void EnterApartment();

} // namespace kestrova::ui::win32
