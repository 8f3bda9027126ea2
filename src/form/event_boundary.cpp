// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/event_boundary.h"

#include "support/error_info.h"
#include "support/procedure.h"

#include <cstdio>
#include <exception>
#include <string>

namespace kestrova::form {
namespace {

// Called inside a catch block: names the failure being handled on standard error.
void ReportUnhandled() {
    try {
        throw;
    } catch (const Failure& failure) {
        const ErrorInfo& info = failure.Info();
        const std::string line = "Kestrova: unhandled failure: " + info.source + " caused error '" +
                                 info.description + "' (" + std::to_string(info.number) + ")\n";
        std::fputs(line.c_str(), stderr);
    } catch (const std::exception& other) {
        const std::string line = std::string("Kestrova: unhandled failure: ") + other.what() + '\n';
        std::fputs(line.c_str(), stderr);
    } catch (...) {
        std::fputs("Kestrova: unhandled failure of unknown kind\n", stderr);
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
