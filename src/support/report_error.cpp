// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/report_error.h"

#include <cstdio>
#include <utility>

namespace kestrova::AutoErrorHandler {
namespace {
// Holds the one installed error box and turns a failure into the request it shows. The
// function-local static is built on first use, so a box can be installed even during static
// initialization. ReportError calls the box, or writes to standard error when there is none.
ErrorBox& InstalledBox() {
    static ErrorBox box;
    return box;
}
} // namespace

// Handing back the old box lets ScopedMessageBox restore it, so nested scopes must end in reverse
// order.
ErrorBox InstallMessageBox(ErrorBox box) {
    return std::exchange(InstalledBox(), std::move(box));
}

std::string ComposeMessage(const std::string& module, const std::string& procedure,
                           const ErrorInfo& error, int32_t line) {
    return error.source + " caused error '" + error.description + "' (" +
           std::to_string(error.number) + ")\r\nin module " + module + " procedure " + procedure +
           ", line " + std::to_string(line) + ".";
}

int32_t ReportError(const std::string& module, const std::string& procedure, const ErrorInfo& error,
                    int32_t line) {
    BoxRequest request{ComposeMessage(module, procedure, error, line), kBoxTitle, error.helpFile,
                       error.helpContext};
    if (!InstalledBox()) {
        std::fputs((request.text + '\n').c_str(), stderr);
        return Abort;
    }
    // A copy, so that a box which installs another one while it is shown stays alive.
    ErrorBox box = InstalledBox();
    // A Failure raised by the box passes through to the caller.
    return box(request);
}

} // namespace kestrova::AutoErrorHandler
