// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/end_countdown_widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>
#include <vector>

namespace kestrova::ui {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// The countdown in its Qt window, on a clock of the test's own.
class EndCountdownWidgetTest : public ::testing::Test {
protected:
    // window is null until the factory below has run, so the tests call countdown.Show() before
    // they use this or the helpers built on it.
    EndCountdownWidget& Window() { return *window; }
    QString Label() { return Window().findChild<QLabel*>("lblCountdown")->text(); }
    QPushButton& Button(const char* name) { return *Window().findChild<QPushButton*>(name); }

    // This clock moves only when a test adds to it. It and the members after it stand before
    // countdown because the callbacks of countdown use them, and members are built in order of
    // declaration and destroyed in reverse.
    std::chrono::steady_clock::time_point now{};
    std::vector<EndAction> carriedOut;
    std::vector<std::string> cancelled;
    EndCountdownWidget* window = nullptr;
    form::EndCountdown countdown{EndAction::Suspend, [this] { return now; },
                                 [this](EndAction action) { carriedOut.push_back(action); },
                                 [this](const std::string& what) { cancelled.push_back(what); },
                                 [this](form::EndCountdown& owner) {
                                     auto made = std::make_unique<EndCountdownWidget>(owner);
                                     // The countdown owns the widget; the test keeps a plain
                                     // pointer to look at it and must not delete it.
                                     window = made.get();
                                     return made;
                                 }};
};

TEST_F(EndCountdownWidgetTest, IsASmallWindowOfItsOwnThatCountsDown) {
    countdown.Show();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().parent(), nullptr);
    EXPECT_FALSE(Window().isModal());
    EXPECT_EQ(Window().windowTitle(), "Kestrova");
    EXPECT_EQ(Window().size(), QSize(240, 92));
    EXPECT_EQ(Label(), "Suspending in 60 s");
    EXPECT_EQ(Button("cmdNow").text(), "Suspend now");
    EXPECT_EQ(Button("cmdCancel").text(), "Cancel");
    // 39.5 s remain of the 60, and the label is expected to round them up to 40.
    now += 20500ms;
    // The label changes by the window's own doing while events run, so the test waits up to 2 s of
    // real time for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Label() == "Suspending in 40 s"; }, 2000));
    // Now 60.5 s have gone by on the test's clock, past the end of the countdown.
    now += 40s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !carriedOut.empty(); }, 2000));
    EXPECT_THAT(carriedOut, ElementsAre(EndAction::Suspend));
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(EndCountdownWidgetTest, SuspendNowCarriesItOutAtOnce) {
    countdown.Show();
    QTest::mouseClick(&Button("cmdNow"), Qt::LeftButton);
    // The clock has not moved, so the action can only come from the button.
    EXPECT_THAT(carriedOut, ElementsAre(EndAction::Suspend));
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(EndCountdownWidgetTest, EscapeCancels) {
    countdown.Show();
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_THAT(cancelled, ElementsAre("suspend cancelled"));
    EXPECT_TRUE(carriedOut.empty());
    EXPECT_FALSE(Window().isVisible());
    // Two minutes are well past the 60 s, and the real wait lets pending timers fire, so a
    // countdown still running would carry out its action here.
    now += 2min;
    QTest::qWait(300);
    EXPECT_TRUE(carriedOut.empty());
}

TEST_F(EndCountdownWidgetTest, CancelCancels) {
    countdown.Show();
    QTest::mouseClick(&Button("cmdCancel"), Qt::LeftButton);
    EXPECT_THAT(cancelled, ElementsAre("suspend cancelled"));
}

} // namespace
} // namespace kestrova::ui
