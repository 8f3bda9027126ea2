#include "form/event_boundary.h"
#include "platform/power.h"
#include "support/report_error.h"
#include "ui/win32/desktop_services.h"
#include "ui/win32/error_box.h"
#include "ui/win32/help_file.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"

#include <objbase.h>
#include <windows.h>

int main() {
    using namespace kestrova;
    // The shell's folder dialog needs the thread in a single-threaded apartment.
    const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int exitCode = 0;
    {
        AutoErrorHandler::ScopedMessageBox box([](const AutoErrorHandler::BoxRequest& request) {
            return ui::win32::ShowErrorBox(request, ui::win32::OpenHelpFile);
        });
        ui::win32::MainWindow window(ui::win32::DesktopServices(
            [](EndAction action) { platform::SetSuspendState(action == EndAction::Hibernate); }));
        form::AtEventBoundary([&] { window.Form().Form_Load(); });
        window.Show(SW_SHOWDEFAULT);
        exitCode = ui::win32::RunMessageLoop(window.Window());
    }
    if (SUCCEEDED(apartment))
        ::CoUninitialize();
    return exitCode;
}
