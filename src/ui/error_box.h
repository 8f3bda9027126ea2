// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/report_error.h"

#include <cstdint>

class QWidget;

namespace kestrova::ui {

// The error reporter's box: a critical icon, the message, and Abort (the default), Retry and
// Ignore in this order, with a Help button that opens the failure's help file and leaves the
// box open. Modal for the whole application, over the middle of centreOn (the screen's for
// nullptr); only one of the three answers closes it. Returns 3, 4 or 5. Installed with
// AutoErrorHandler::InstallMessageBox.
int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, QWidget* centreOn = nullptr);

} // namespace kestrova::ui
