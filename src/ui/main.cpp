#include "platform/power.h"
#include "support/report_error.h"
#include "ui/application.h"
#include "ui/desktop_services.h"
#include "ui/error_box.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
    kestrova::ui::Application application(argc, argv);
    kestrova::AutoErrorHandler::ScopedMessageBox box(kestrova::ui::ShowErrorBox);

    kestrova::ui::MainForm window(kestrova::ui::DesktopServices([](kestrova::EndAction action) {
        kestrova::platform::SetSuspendState(action == kestrova::EndAction::Hibernate);
    }));
    kestrova::ui::Application::AtBoundary([&] { window.Form_Load(); });
    window.show();
    return application.exec();
}
