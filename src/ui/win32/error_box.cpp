// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/error_box.h"

#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <windows.h>

namespace kestrova::ui::win32 {

using platform::win32::Wide;

// Runs MessageBoxW while an ErrorBoxWatch handles its Help and closing, then turns the pressed
// button into the error handler's answer; every button but Retry and Ignore counts as Abort.
int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, const HelpAction& help,
                     HWND centreOn) {
    int answer = 0;
    DWORD error = 0;
    {
        const ErrorBoxWatch watch(request, help, centreOn);
        answer = ::MessageBoxW(nullptr, Wide(request.text).c_str(), Wide(request.title).c_str(),
                               MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_HELP | MB_TASKMODAL);
        // Read before the watch's destructor runs, because the API calls in there could replace
        // the thread's last error.
        error = ::GetLastError();
    }
    switch (answer) {
    case IDRETRY:
        return AutoErrorHandler::Retry;
    case IDIGNORE:
        return AutoErrorHandler::Ignore;
    case 0:
        throw Failure(static_cast<int32_t>(error), "The error box could not be shown");
    default:
        return AutoErrorHandler::Abort;
    }
}

} // namespace kestrova::ui::win32
