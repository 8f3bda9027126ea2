// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/event_boundary.h"
#include "platform/power.h"
#include "support/report_error.h"
#include "ui/application.h"
#include "ui/desktop_services.h"
#include "ui/error_box.h"
#include "ui/main_form_widget.h"

#include <memory>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    // Qt needs its application object before the first widget, so this comes first and, as a
    // local, is destroyed last.
    kestrova::ui::Application application(argc, argv);
    kestrova::form::MainFormServices services =
        kestrova::ui::DesktopServices([](kestrova::EndAction action) {
            // Hibernate passes true; whatever other action arrives here passes false.
            kestrova::platform::SetSuspendState(action == kestrova::EndAction::Hibernate);
        });
    services.StayAwake = [](const std::string& why) {
        return std::make_shared<kestrova::platform::StayAwake>(why);
    };
    kestrova::ui::MainFormWidget window(std::move(services));
    // The handler refers to the window, so it is declared after it and is gone before the window
    // is destroyed. It is also in place before Form_Load runs.
    kestrova::AutoErrorHandler::ScopedMessageBox box(
        [&window](const kestrova::AutoErrorHandler::BoxRequest& request) {
            return kestrova::ui::ShowErrorBox(request, &window);
        });
    kestrova::form::AtEventBoundary([&] { window.Form().Form_Load(); });
    window.show();
    return application.exec();
}
