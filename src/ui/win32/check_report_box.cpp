// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/check_report_box.h"

#include "platform/win32/wide_text.h"
#include "support/error_info.h"

namespace kestrova::ui::win32 {

bool ShowCheckReportBox(HWND owner, const form::CheckReport& report) {
    using platform::win32::Wide;
    const UINT buttons = report.asksToGoOn ? MB_YESNO | MB_DEFBUTTON2 : MB_OK;
    // Any icon other than Information is shown as a warning.
    const UINT icon =
        report.icon == form::CheckReport::Icon::Information ? MB_ICONINFORMATION : MB_ICONWARNING;
    const int answer =
        ::MessageBoxW(owner, Wide(report.text).c_str(), Wide(report.title).c_str(), buttons | icon);
    // MessageBoxW returns 0 only when it fails; a button pressed gives a nonzero identifier.
    if (answer == 0)
        throw Failure(static_cast<int32_t>(::GetLastError()), "The check's box could not be shown");
    // The box with OK alone gives IDOK, so a report that asks nothing returns false.
    return answer == IDYES;
}

} // namespace kestrova::ui::win32
