// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/procedure.h"

#include "support/report_error.h"

#include <new>

namespace kestrova {

// Runs one statement until it succeeds, is ignored or is aborted. A failure becomes an ErrorInfo,
// Report gets the answer, and Retry goes round the loop again. Abort throws Aborted with this
// procedure as owner, which its own Run catches.
void Procedure::Attempt(StatementRef statement, int32_t line) {
    for (;;) {
        ErrorInfo failed;
        try {
            statement.call(statement.statement);
            // Aborted does not derive from std::exception, so when this throws it passes the
            // handlers below and is not reported as a failure.
            LeaveWhenAbortedInside();
            return;
        } catch (const Failure& failure) {
            failed = failure.Info();
        } catch (const std::exception& other) {
            failed = FromStandard(other);
        }
        const Outcome outcome = Report(failed, line);
        // Comes before the answer is used: an Abort already given inside the failed statement
        // outranks Retry or Ignore here.
        LeaveWhenAbortedInside();
        switch (outcome) {
        case Outcome::Retry:
            continue;
        case Outcome::Ignore:
            return;
        case Outcome::Abort:
            // If A watches and calls B, an Abort in B marks A; B returns normally, then A's own
            // check after that statement throws.
            if (endingAtAnyAbort_ != nullptr)
                endingAtAnyAbort_->abortedInside_ = true;
            throw Aborted{this};
        }
    }
}

void Procedure::LeaveWhenAbortedInside() {
    if (endingAtAnyAbort_ != nullptr && endingAtAnyAbort_->abortedInside_)
        throw Aborted{this};
}

Procedure::Outcome Procedure::Report(const ErrorInfo& failed, int32_t line) {
    switch (AutoErrorHandler::ReportError(module_, name_, failed, line)) {
    case AutoErrorHandler::Retry:
        return Outcome::Retry;
    case AutoErrorHandler::Ignore:
        return Outcome::Ignore;
    // An answer other than 4 or 5, such as 0, counts as Abort.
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
