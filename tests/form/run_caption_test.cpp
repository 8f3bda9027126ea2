// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/run_caption.h"

#include "fake_main_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace kestrova::form {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Ending = RunOutcome::Ending;

// Hours are not folded into days, so 100 h stays 100. The time taken is told only for a finished
// run: 7322 s is 2 × 3600 + 2 × 60 + 2, hence 2:02:02. The other endings are given 1 s and leave
// it out, and a run that went wrong shows its own message instead of a fixed word.
TEST(RunCaptionTextTest, TellsTheStageTheTimeAndTheEnding) {
    EXPECT_EQ(ElapsedText(0s), "0:00:00");
    EXPECT_EQ(ElapsedText(59s), "0:00:59");
    EXPECT_EQ(ElapsedText(3661s), "1:01:01");
    EXPECT_EQ(ElapsedText(100h + 5s), "100:00:05");

    EXPECT_EQ(RunningCaption(Stage::Demultiplexing, 5s), "Kestrova \u2013 Demultiplexing 0:00:05");
    EXPECT_EQ(RunningCaption(Stage::Indexing, 65s), "Kestrova \u2013 Indexing 0:01:05");
    EXPECT_EQ(RunningCaption(Stage::WritingScriptAndJobList, 0s),
              "Kestrova \u2013 Writing the script and job list 0:00:00");
    EXPECT_EQ(RunningCaption(Stage::Compressing, 2h), "Kestrova \u2013 Compressing 2:00:00");

    EXPECT_EQ(EndedCaption({Ending::Finished, {}}, 7322s), "Kestrova \u2013 finished in 2:02:02");
    EXPECT_EQ(EndedCaption({Ending::Simulated, {}}, 1s), "Kestrova \u2013 simulated");
    EXPECT_EQ(EndedCaption({Ending::Aborted, {}}, 1s), "Kestrova \u2013 stopped");
    EXPECT_EQ(EndedCaption({Ending::FailedInErrorBox, {}}, 1s), "Kestrova \u2013 stopped");
    EXPECT_EQ(EndedCaption({Ending::WentWrong, "DGIndex could not be started"}, 1s),
              "Kestrova \u2013 DGIndex could not be started");
    EXPECT_EQ(WaitingCaption("DGIndex", "Couldn't open input file in HIDE mode! Exiting..."),
              "Kestrova \u2013 DGIndex is waiting: Couldn't open input file in HIDE mode! "
              "Exiting...");
}

class RunCaptionTest : public ::testing::Test {
protected:
    // The window's pump during a wait: every 100 ms of the clock, for that long.
    void WaitFor(std::chrono::milliseconds span) {
        // The clock moves before the tick, so each tick sees the new time; a span of 3500 ms makes
        // 35 ticks and the last falls exactly on 3.5 s.
        for (auto waited = 0ms; waited < span; waited += 100ms) {
            now += 100ms;
            caption.Tick();
        }
    }

    // The view and the clock are declared before the caption, which holds on to both: members are
    // built in this order and destroyed in reverse, so neither is gone while the caption exists.
    testing::FakeMainView view;
    std::chrono::steady_clock::time_point now{};
    RunCaption caption{view, [this] { return now; }};
};

TEST_F(RunCaptionTest, DuringAWaitTheTimeMovesOnOnceASecond) {
    caption.StageBegins(Stage::Demultiplexing);
    WaitFor(3500ms);
    // The list must match exactly: 35 ticks add only three captions to the one from the stage's
    // start, so a tick that changes nothing visible must not write to the window.
    EXPECT_THAT(view.captions, ElementsAre("Kestrova \u2013 Demultiplexing 0:00:00",
                                           "Kestrova \u2013 Demultiplexing 0:00:01",
                                           "Kestrova \u2013 Demultiplexing 0:00:02",
                                           "Kestrova \u2013 Demultiplexing 0:00:03"));
    // A new stage does not restart the clock. The run is 3.5 s old here and the fraction is cut,
    // so both the new stage and the ending show 3 seconds.
    caption.StageBegins(Stage::Indexing);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Indexing 0:00:03");
    caption.Ended({Ending::Finished, {}});
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:03");
}

TEST_F(RunCaptionTest, OutsideARunTheCaptionStays) {
    WaitFor(2000ms);
    EXPECT_TRUE(view.captions.empty()) << "no run yet";
    caption.StageBegins(Stage::Compressing);
    caption.Ended({Ending::Aborted, {}});
    // Counted after the ending, so the check below catches even a repeat of the same caption by a
    // later tick.
    const size_t shown = view.captions.size();
    WaitFor(5000ms);
    EXPECT_EQ(view.captions.size(), shown) << "the outcome stays";
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 stopped");
}

TEST_F(RunCaptionTest, TheNextRunCountsAgainFromNoughtSeconds) {
    caption.StageBegins(Stage::Demultiplexing);
    WaitFor(2000ms);
    caption.Ended({Ending::Simulated, {}});
    view.captions.clear();
    // The idle hour between two runs must not be counted; if the first run's start were kept, the
    // caption would show 1:00:02.
    now += 1h;
    caption.StageBegins(Stage::Demultiplexing);
    EXPECT_THAT(view.captions, ElementsAre("Kestrova \u2013 Demultiplexing 0:00:00"))
        << "one caption a stage, counted from nought";
}

// The wait for a tool wakes only when the time shown would change.
TEST_F(RunCaptionTest, TheWaitWakesWhenTheTimeShownNextMovesOn) {
    EXPECT_EQ(caption.UntilNextTick(), std::nullopt) << "no run";
    caption.StageBegins(Stage::Demultiplexing);
    // The wait is what is left of the second now showing: a full second at the start, 700 ms after
    // 300 ms, and 200 ms at 2.8 s. Without a run there is no value, so the caller has nothing to
    // wake for.
    EXPECT_EQ(caption.UntilNextTick(), 1s);
    now += 300ms;
    caption.Tick();
    EXPECT_EQ(caption.UntilNextTick(), 700ms);
    // At 2.8 s the caption goes straight to 0:00:02; the second that was slept through is not
    // shown afterwards.
    now += 2500ms; // a wait that woke late
    caption.Tick();
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Demultiplexing 0:00:02");
    EXPECT_EQ(caption.UntilNextTick(), 200ms);
    caption.Ended({Ending::Finished, {}});
    EXPECT_EQ(caption.UntilNextTick(), std::nullopt);
}

// A tool that shows a message and waits: the caption says so, and keeps saying it while the
// clock moves on, until the next stage.
TEST_F(RunCaptionTest, AWaitingToolIsShownUntilTheNextStage) {
    caption.StageBegins(Stage::Indexing);
    WaitFor(1000ms);
    // The message replaces the clock in the caption, but the run's time goes on underneath: 1 s
    // before it and 3 s after it make the 0:00:04 that the next stage shows.
    caption.ToolWaits("DGIndex", "Couldn't open input file in HIDE mode! Exiting...");
    WaitFor(3000ms);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 DGIndex is waiting: Couldn't open input file "
                                    "in HIDE mode! Exiting...");
    EXPECT_EQ(caption.UntilNextTick(), std::nullopt) << "the caption has no clock to show";
    caption.StageBegins(Stage::WritingScriptAndJobList);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Writing the script and job list 0:00:04");
}

} // namespace
} // namespace kestrova::form

namespace kestrova::form {
namespace {

using namespace std::chrono_literals;
using Ending = RunOutcome::Ending;
using State = TaskbarProgress::State;

// The per cent is cut, not rounded, so 0.999 shows 99 and 100 appears only when the stage is done;
// a share below zero shows 0. The time left is added only when there is one, and zero seconds
// still counts as one: 4325 s is 3600 + 12 × 60 + 5, hence 1:12:05.
TEST(ProgressCaptionTest, TellsTheStagesPerCentAndTheRunsTimeLeft) {
    EXPECT_EQ(ProgressCaption(Stage::Compressing, 0.43, 4325s),
              "Kestrova \u2013 Compressing 43 % \u2013 1:12:05 left");
    EXPECT_EQ(ProgressCaption(Stage::Demultiplexing, 0.999, std::nullopt),
              "Kestrova \u2013 Demultiplexing 99 %");
    EXPECT_EQ(ProgressCaption(Stage::Indexing, 1.0, 0s),
              "Kestrova \u2013 Indexing 100 % \u2013 0:00:00 left");
    EXPECT_EQ(ProgressCaption(Stage::Indexing, -0.5, std::nullopt), "Kestrova \u2013 Indexing 0 %");
}

// A run measured once a second on a clock of its own.
class RunProgressCaptionTest : public ::testing::Test {
protected:
    // stageDone gives the stage's share for each second, counted from 1 in every call. The run's
    // share is runBefore plus that share times runWeight.
    void Measure(int seconds, Stage stage, const std::function<double(int)>& stageDone,
                 double runBefore, double runWeight, bool wentWrong = false) {
        for (int t = 1; t <= seconds; ++t) {
            now += 1s;
            const double done = stageDone(t);
            // The measurement comes before the tick, so that the caption written for this second
            // can already hold it.
            caption.Progress({stage, done, runBefore + runWeight * done, wentWrong});
            caption.Tick();
        }
    }

    testing::FakeMainView view;
    std::chrono::steady_clock::time_point now{};
    RunCaption caption{view, [this] { return now; }};
};

TEST_F(RunProgressCaptionTest, ThePerCentRisesAndTheTimeLeftComesOnceSteady) {
    caption.StageBegins(Stage::Demultiplexing);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Demultiplexing 0:00:00");
    // The demultiplexing is a tenth of the run and takes 100 s: the run takes 1000 s.
    Measure(
        29, Stage::Demultiplexing, [](int t) { return t / 100.0; }, 0, 0.1);
    // In floating point 0.29 × 100 falls just short of 29, so cutting the product as it stands
    // would show 28.
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Demultiplexing 29 %");
    for (const std::string& shown : view.captions)
        EXPECT_EQ(shown.find("left"), std::string::npos) << shown;
    // The helper counts from 1 again, so 29 is added to carry on at 30 %. After 50 s the run's
    // share is 0.5 × 0.1 = 0.05, which makes 1000 s in all and 950 s left, 0:15:50; reckoned from
    // the stage alone it would be 50 s.
    Measure(
        21, Stage::Demultiplexing, [](int t) { return (29 + t) / 100.0; }, 0, 0.1);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Demultiplexing 50 % \u2013 0:15:50 left");

    // A stage that cannot be measured shows the time since Start.
    caption.StageBegins(Stage::Indexing);
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Indexing 0:00:50");
    now += 3s;
    // No share for the stage means neither per cent nor time left, even though the run's own share
    // is known. The helper takes only numbers, so this step is written out by hand.
    caption.Progress({Stage::Indexing, std::nullopt, 0.1, false});
    caption.Tick();
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 Indexing 0:00:53");
    caption.Ended({Ending::Finished, {}});
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:53");
}

TEST_F(RunProgressCaptionTest, TheTaskbarShowsTheRunsShareAndTurnsRedWhenAStageWentWrong) {
    caption.StageBegins(Stage::Demultiplexing);
    // With a weight of one half the run's shares come out as exactly 0.05 and 0.1, which lets them
    // be compared directly.
    Measure(
        2, Stage::Demultiplexing, [](int t) { return t / 10.0; }, 0, 0.5);
    Measure(
        1, Stage::Demultiplexing, [](int) { return 0.2; }, 0, 0.5, true);
    // The stage's start sets the bar to 0. The last measurement repeats the share 0.1 and changes
    // only the state, and that alone has to reach the taskbar.
    EXPECT_EQ(view.taskbar, (std::vector<TaskbarProgress>{{State::Normal, 0},
                                                          {State::Normal, 0.05},
                                                          {State::Normal, 0.1},
                                                          {State::Failed, 0.1}}));
    caption.Ended({Ending::WentWrong, "ProjectX found nothing to process"});
    EXPECT_EQ(view.taskbar.back(), (TaskbarProgress{State::Failed, 0.1})) << "it stays red";
    caption.StageBegins(Stage::Demultiplexing);
    EXPECT_EQ(view.taskbar.back(), (TaskbarProgress{State::Normal, 0})) << "the next run";
    // Only a run that worked clears the bar. After a failure the red stays until the next stage
    // begins, which is why the second run is started above.
    caption.Ended({Ending::Finished, {}});
    EXPECT_EQ(view.taskbar.back(), TaskbarProgress{}) << "gone after a run that worked";
}

TEST_F(RunProgressCaptionTest, WhatFollowsTheEndIsAddedToIt) {
    caption.StageBegins(Stage::Compressing);
    now += 5s;
    caption.Ended({Ending::Finished, {}});
    // Has to come after the ending, since it extends the caption that the ending wrote and keeps
    // its time.
    caption.EndedThen("suspend cancelled");
    EXPECT_EQ(view.captions.back(), "Kestrova \u2013 finished in 0:00:05 \u2013 suspend cancelled");
}

} // namespace
} // namespace kestrova::form
