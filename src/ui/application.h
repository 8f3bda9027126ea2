#pragma once

#include <QApplication>

namespace kestrova::ui {

// The program's application object. It is the boundary where the toolkit delivers events:
// a failure that no procedure settled (a handler without the protocol, a failure while the
// error box is shown) ends there, with one line on standard error, and the program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kestrova::ui
