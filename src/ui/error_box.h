#pragma once

#include "support/report_error.h"

#include <cstdint>

namespace kestrova::ui {

// The error reporter's box: a critical icon, the message, and Abort (the default), Retry and
// Ignore in this order, with a Help button that opens the failure's help file and leaves the
// box open. Modal for the whole application; only one of the three answers closes it.
// Returns 3, 4 or 5. Installed with AutoErrorHandler::InstallMessageBox.
int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request);

} // namespace kestrova::ui
