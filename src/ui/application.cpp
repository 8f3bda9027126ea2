// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/application.h"

#include "form/event_boundary.h"

namespace kestrova::ui {

// Wraps Qt's delivery of each event in form::AtEventBoundary, with the lambda carrying Qt's result
// out.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Stays false when a failure cuts the delivery short.
    bool handled = false;
    form::AtEventBoundary([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace kestrova::ui
