// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/report_error.h"
#include "ui/win32/error_box_watch.h"

#include <cstdint>

namespace kestrova::ui::win32 {

// The error reporter's box: MessageBoxW with Abort (the default), Retry and Ignore, the
// critical icon and Help, modal for every window of the program, over the middle of
// centreOn (the screen's for nullptr). Help (the button or F1) runs help once and leaves the
// box open; Escape and the close box answer nothing. Returns 3, 4 or 5; raises a Failure when
// no box could be shown. For AutoErrorHandler::InstallMessageBox.
int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, const HelpAction& help,
                     HWND centreOn = nullptr);

} // namespace kestrova::ui::win32
