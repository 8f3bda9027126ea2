#pragma once

#include "support/report_error.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kestrova::ui::win32 {

// What the box's Help button does with the failure's help file and help context.
using HelpAction = std::function<void(const std::string& helpFile, int32_t helpContext)>;

// The error reporter's box: MessageBoxW with Abort (the default), Retry and Ignore, the
// critical icon and Help, modal for every window of the program. Help (the button or F1)
// runs help once and leaves the box open; Escape and the close box answer nothing. Returns
// 3, 4 or 5; raises a Failure when no box could be shown. For
// AutoErrorHandler::InstallMessageBox.
int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, const HelpAction& help);

// Opens the help file with the viewer the system has for it; nothing for an empty name. The
// help context names a topic inside the file, which a viewer opened this way cannot be told.
void OpenHelpFile(const std::string& helpFile, int32_t helpContext);

} // namespace kestrova::ui::win32
