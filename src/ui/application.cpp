#include "ui/application.h"

#include "support/error_info.h"

#include <exception>
#include <iostream>

namespace kestrova::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& failure) {
        const ErrorInfo& info = failure.Info();
        std::cerr << "Kestrova: unhandled failure: " << info.source << " caused error '"
                  << info.description << "' (" << info.number << ")\n";
    } catch (const std::exception& other) {
        std::cerr << "Kestrova: unhandled failure: " << other.what() << '\n';
    } catch (...) {
        std::cerr << "Kestrova: unhandled failure of unknown kind\n";
    }
    return false;
}

} // namespace kestrova::ui
