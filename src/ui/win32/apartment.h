#pragma once

namespace kestrova::ui::win32 {

// Puts the thread in a single-threaded apartment, as the system's dialogs need it, the first
// time one is shown rather than at start: COM's libraries are large, and many uses of the
// program show no dialog. The thread stays in it until the program ends.
void EnterDialogApartment();

} // namespace kestrova::ui::win32
