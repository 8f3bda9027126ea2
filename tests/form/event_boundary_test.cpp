// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/event_boundary.h"

#include "support/error_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrova::form {
namespace {

// Checks that AtEventBoundary lets no exception out and turns each into one line on standard
// error. The rows throw a Failure, a standard exception and a plain number, and the captured
// output must match in full. A callable that succeeds must leave the output empty.
struct BoundaryCase {
    const char* what;
    std::function<void()> fail;
    const char* line;
};

TEST(EventBoundaryTest, AnUnhandledFailureIsOneLineOnStandardErrorAndTheProgramGoesOn) {
    const BoundaryCase cases[] = {
        {"a failure of ours", [] { throw Failure(76, "Path not found"); },
         "Kestrova: unhandled failure: Kestrova caused error 'Path not found' (76)\n"},
        {"another exception", [] { throw std::runtime_error("list index"); },
         "Kestrova: unhandled failure: list index\n"},
        {"something else thrown", [] { throw 42; },
         "Kestrova: unhandled failure of unknown kind\n"},
    };
    for (const BoundaryCase& c : cases) {
        ::testing::internal::CaptureStderr();
        AtEventBoundary(c.fail);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
    }
    ::testing::internal::CaptureStderr();
    // A boundary that never called its argument would print nothing either; the flag tells the two
    // apart.
    bool ran = false;
    AtEventBoundary([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace kestrova::form
