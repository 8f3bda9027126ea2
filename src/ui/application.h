// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QApplication>

namespace kestrova::ui {

// The program's application object. Every event it delivers passes the event boundary
// (form::AtEventBoundary), where failures that no procedure settled end.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kestrova::ui
