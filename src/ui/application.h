#pragma once

#include <QApplication>

#include <functional>

namespace kestrova::ui {

// The program's application object. It is the boundary where the toolkit delivers events:
// a failure that no procedure settled (a handler without the protocol, a failure while the
// error box is shown) ends there, with one line on standard error, and the program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs action as if the toolkit had delivered it: for what runs before the event loop,
    // such as the restore at start.
    static void AtBoundary(const std::function<void()>& action);
};

} // namespace kestrova::ui
