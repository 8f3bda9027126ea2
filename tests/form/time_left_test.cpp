// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/time_left.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

namespace kestrova::form {
namespace {

using namespace std::chrono_literals;
using Clock = TimeLeft::Clock;

double Count(std::chrono::seconds span) {
    return static_cast<double>(span.count());
}

// A run watched once a second on a clock of its own. truth(t) is the share done after t
// seconds of the tool's work; the clock may also jump, as over a machine's sleep.
class TimeLeftTest : public ::testing::Test {
protected:
    void Begin() {
        estimate.StageBegins(now);
        worked = 0;
    }
    // Looks once a second for that many seconds while the share follows done(worked).
    void Watch(int seconds, const std::function<double(double)>& done) {
        for (int i = 0; i < seconds; ++i) {
            now += 1s;
            worked += 1;
            estimate.Measured(now, done(worked));
            shown.push_back(estimate.Left());
        }
    }

    TimeLeft estimate;
    Clock::time_point now{};
    double worked = 0;
    std::vector<std::optional<std::chrono::seconds>> shown;
};

TEST_F(TimeLeftTest, ASteadyRateGivesTheTruthOnceSettled) {
    Begin();
    const auto steady = [](double t) { return t / 1000; };
    Watch(29, steady);
    for (const auto& left : shown)
        EXPECT_FALSE(left) << "nothing in the stage's first 30 s";
    Watch(600, steady);
    for (int t = 30; t < 629; ++t) {
        ASSERT_TRUE(shown[static_cast<size_t>(t - 1)]) << t;
        EXPECT_NEAR(Count(*shown[static_cast<size_t>(t - 1)]), 1000 - t, 1) << t;
    }
}

// At 300 s the tool slows to half its speed: the estimate moves to the new truth within a
// minute and a little, and never past it.
TEST_F(TimeLeftTest, ARateThatHalvesIsFollowedWithoutOvershooting) {
    Begin();
    const auto halving = [](double t) { return t <= 300 ? t / 1000 : 0.3 + (t - 300) / 2000; };
    Watch(800, halving);
    for (int t = 300; t <= 800; ++t) {
        const double truth = (1 - halving(t)) * 2000;
        const auto& left = shown[static_cast<size_t>(t - 1)];
        ASSERT_TRUE(left) << t;
        EXPECT_LE(Count(*left), truth + 1) << t;
        EXPECT_GE(Count(*left), (1 - halving(t)) * 1000 - 1) << t;
        if (t >= 365) {
            EXPECT_NEAR(Count(*left), truth, 1) << t;
        }
    }
}

// The machine sleeps for three hours at 400 s, the tool with it; afterwards the estimate goes
// on where it was, neither lengthened by the sleep nor shortened.
TEST_F(TimeLeftTest, APauseOfTheMachineChangesNothing) {
    Begin();
    const auto steady = [](double t) { return t / 1000; };
    Watch(400, steady);
    const auto before = estimate.Left();
    now += 3h;
    Watch(100, steady);
    ASSERT_TRUE(before);
    for (int t = 401; t <= 500; ++t) {
        const auto& left = shown[static_cast<size_t>(t - 1)];
        ASSERT_TRUE(left) << t;
        EXPECT_NEAR(Count(*left), 1000 - t, 1) << t;
    }
}

// The window was held up for 50 s while the tool went on: that time counts.
TEST_F(TimeLeftTest, AWindowHeldUpWhileTheToolWorkedStillCounts) {
    Begin();
    const auto steady = [](double t) { return t / 1000; };
    Watch(200, steady);
    now += 50s;
    worked += 50;
    Watch(20, steady);
    for (size_t i = 200; i < shown.size(); ++i) {
        ASSERT_TRUE(shown[i]);
        EXPECT_NEAR(Count(*shown[i]), 1000 - 251 - static_cast<double>(i - 200), 1);
    }
}

TEST_F(TimeLeftTest, NoTimeWhileNothingRisesNorWhenItWouldBeAbsurd) {
    Begin();
    Watch(120, [](double t) { return t < 20 ? t / 1000 : 0.02; });
    EXPECT_FALSE(shown.back()) << "stalled for over a minute";
    Begin();
    shown.clear();
    Watch(120, [](double t) { return t * 1e-9; });
    EXPECT_FALSE(shown.back()) << "thousands of hours";
    for (const auto& left : shown)
        EXPECT_TRUE(!left || left->count() >= 0);
}

TEST_F(TimeLeftTest, EachStageSettlesAgain) {
    Begin();
    Watch(100, [](double t) { return t / 1000; });
    ASSERT_TRUE(shown.back());
    Begin();
    shown.clear();
    Watch(29, [](double t) { return 0.1 + t / 200; });
    for (const auto& left : shown)
        EXPECT_FALSE(left);
    Watch(2, [](double t) { return 0.1 + t / 200; });
    ASSERT_TRUE(shown.back());
    EXPECT_NEAR(Count(*shown.back()), (1 - 0.1 - 31.0 / 200) * 200, 1);
}

} // namespace
} // namespace kestrova::form
