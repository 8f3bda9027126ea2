// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/scripted_services.h"
#include "ui/main_form_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>

namespace kestrova::ui {
namespace {

// Once the application quits (its last window closed while a tool runs), Qt starts no event
// loop any more. The window's wait must still last until its time, or the wait for the tool
// spins. A program of its own: the quitting cannot be undone for the tests after it.
TEST(QuittingTest, TheWaitStillLastsUntilItsTime) {
    testing::ScriptedServices services;
    MainFormWidget window(services.Services());
    QCoreApplication::exit(0);
    QElapsedTimer clock;
    clock.start();
    window.HandleEventsUntil({}, platform::WaitClock::now() + std::chrono::milliseconds(100));
    EXPECT_GE(clock.elapsed(), 100);
}

} // namespace
} // namespace kestrova::ui

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
