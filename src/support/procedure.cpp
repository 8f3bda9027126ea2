#include "support/procedure.h"

#include "support/report_error.h"

#include <new>

namespace kestrova {

Procedure::Outcome Procedure::Report(const ErrorInfo& failed, int32_t line) {
    switch (AutoErrorHandler::ReportError(module_, name_, failed, line)) {
    case AutoErrorHandler::Retry:
        return Outcome::Retry;
    case AutoErrorHandler::Ignore:
        return Outcome::Ignore;
    default:
        return Outcome::Abort;
    }
}

// Library failures (memory, bad arguments deep inside the standard library) are offered to
// the user like Kestrova's own, so that nothing escapes a procedure unreported.
ErrorInfo Procedure::FromStandard(const std::exception& other) {
    if (dynamic_cast<const std::bad_alloc*>(&other) != nullptr)
        return failures::OutOfMemory().Info();
    return Failure(5, std::string("Invalid procedure call or argument: ") + other.what()).Info();
}

} // namespace kestrova
