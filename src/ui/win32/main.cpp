// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/event_boundary.h"
#include "form/main_form_design.h"
#include "platform/power.h"
#include "platform/win32/wide_text.h"
#include "support/report_error.h"
#include "ui/win32/desktop_services.h"
#include "ui/win32/error_box.h"
#include "ui/win32/help_file.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include <windows.h>

// Builds the main window from the desktop's services, sends error reports to a box centred on that
// window, loads the form, shows the window and returns the message loop's result as the exit code.
// The scoped message box refers to the window, so it is declared after it and goes before it. A
// standard exception that gets as far as this function is shown in a plain message box and makes
// the exit code 1.
int main() {
    using namespace kestrova;
    int exitCode = 0;
    try {
        form::MainFormServices services = ui::win32::DesktopServices(
            [](EndAction action) { platform::SetSuspendState(action == EndAction::Hibernate); });
        services.StayAwake = [](const std::string& why) {
            return std::make_shared<platform::StayAwake>(why);
        };
        ui::win32::MainWindow window(std::move(services));
        AutoErrorHandler::ScopedMessageBox box(
            [&window](const AutoErrorHandler::BoxRequest& request) {
                return ui::win32::ShowErrorBox(request, ui::win32::OpenHelpFile, window.Window());
            });
        // A failure while the form loads is dealt with at the event boundary and does not reach
        // the catch below.
        form::AtEventBoundary([&] { window.Form().Form_Load(); });
        window.Show(SW_SHOWDEFAULT);
        exitCode = ui::win32::RunMessageLoop(window.Window());
    } catch (const std::exception& failure) {
        // Without its window the program cannot go on; it says why before it ends.
        ::MessageBoxW(nullptr,
                      platform::win32::Wide(std::string("Kestrova could not open its window: ") +
                                            failure.what())
                          .c_str(),
                      platform::win32::Wide(form::kMainFormCaption).c_str(),
                      MB_OK | MB_ICONERROR | MB_TASKMODAL);
        exitCode = 1;
    }
    return exitCode;
}
