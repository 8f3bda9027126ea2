// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/application.h"

#include "support/error_info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <stdexcept>

namespace kestrova::ui {
namespace {

// An object whose event handling fails the way a handler without the protocol can.
class Failing : public QObject {
public:
    // fail is run for each QEvent::User the object gets and is expected to throw.
    explicit Failing(std::function<void()> fail) : fail_(std::move(fail)) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        // Events of other types that Qt itself may send go the normal way, so only those of the
        // test fail.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, since nothing after fail_() runs.
        ++handled;
        fail_();
        return true;
    }

private:
    std::function<void()> fail_;
};

TEST(EventBoundaryTest, AnUnhandledFailureIsOneLineOnStandardErrorAndEventsGoOn) {
    // The rest counts on the running application being an Application, so the test stops here if
    // it is a plain one.
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    Failing failing([] { throw Failure(76, "Path not found"); });

    ::testing::internal::CaptureStderr();
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    // Both events are delivered in this one call. An exception that got out of the first would
    // leave the second undelivered and handled at 1.
    QCoreApplication::sendPostedEvents(&failing);
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(failing.handled, 2) << "the second event is still delivered";
    const std::string line = "Kestrova: unhandled failure: Kestrova caused error 'Path not "
                             "found' (76)\n";
    EXPECT_EQ(written, line + line);
}

TEST(EventBoundaryTest, OtherExceptionsAreNamedToo) {
    // A standard exception has no error number, so the line carries only its what() text.
    Failing failing([] { throw std::runtime_error("list index"); });
    ::testing::internal::CaptureStderr();
    // sendEvent does not take the event over, so it can live on the stack; postEvent deletes its
    // event and needs one made with new.
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Kestrova: unhandled failure: list index\n");
}

} // namespace
} // namespace kestrova::ui
