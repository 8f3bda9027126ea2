// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/check_report.h"

#include <windows.h>

namespace kestrova::ui::win32 {

// The check's box, MessageBoxW owned by owner, which takes no input while it is shown: the
// report's icon, title and text, OK alone or Yes and No with No the default. True when the
// user answered Yes. Raises a Failure when no box could be shown.
bool ShowCheckReportBox(HWND owner, const form::CheckReport& report);

} // namespace kestrova::ui::win32
