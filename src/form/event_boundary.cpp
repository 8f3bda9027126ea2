#include "form/event_boundary.h"

#include "support/error_info.h"
#include "support/procedure.h"

#include <exception>
#include <iostream>

namespace kestrova::form {
namespace {

// Called inside a catch block: names the failure being handled on standard error.
void ReportUnhandled() {
    try {
        throw;
    } catch (const Failure& failure) {
        const ErrorInfo& info = failure.Info();
        std::cerr << "Kestrova: unhandled failure: " << info.source << " caused error '"
                  << info.description << "' (" << info.number << ")\n";
    } catch (const std::exception& other) {
        std::cerr << "Kestrova: unhandled failure: " << other.what() << '\n';
    } catch (...) {
        std::cerr << "Kestrova: unhandled failure of unknown kind\n";
    }
}

} // namespace

void AtEventBoundary(const std::function<void()>& action) {
    // An event handled while a run waits for its tool is the user's own: an Abort in it ends
    // what the event started, not the run.
    const Procedure::SeparateEvent separate;
    try {
        action();
    } catch (...) {
        ReportUnhandled();
    }
}

} // namespace kestrova::form
