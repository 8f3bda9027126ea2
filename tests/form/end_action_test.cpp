// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/temp_folder.h"
#include "tools/standins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace kestrova::form {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::FakeEndCountdown;
using testing::TempFolder;

// A run of the demultiplexer's stand-in alone, which ends at once, with the end option given.
class EndActionTest : public testing::FormTest {
protected:
    // Fills in the folders, title and tools, ticks the demultiplexing stage, selects the end
    // option and presses start. It can be called twice in one test, since an existing folder is
    // accepted and the files are simply written again.
    void RunWith(const char* endOption) {
        std::filesystem::create_directories(folder.Path() / "dvd");
        testing::WriteBytes(folder / "dvd/VTS_01_1.VOB", "");
        testing::WriteBytes(folder / "ProjectX.jar", "");
        view["txtOutputFolder"].text = folder.Path().string();
        view["txtTitle"].text = "Movie";
        view["txtVOBFolder"].text = (folder.Path() / "dvd").string();
        form.SetVobSelection("VTS_01_1.VOB");
        view["txtJavaPath"].text = java;
        view["txtProjectXPath"].text = folder / "ProjectX.jar";
        view["txtVirtualDubFolder"].text = folder.Path().string();
        view["txtARInput"].text = view["txtAROutput"].text = "1";
        view["cckRunDemultiplexing"].check = 1;
        form.SetSelected(Position(endOption), true);
        Click("cmdStart");
    }
    // The newest countdown, as each run that counts down adds one at the end. Call it only after
    // such a run: with no countdown there is no last element to return.
    FakeEndCountdown& Countdown() { return view.countdowns.back(); }
    // The countdown's window ticks as time passes.
    void Wait(std::chrono::milliseconds span) {
        // Time passes in steps of 200 ms, so 1200 ms makes six ticks. A span between steps is
        // rounded up: 300 ms moves the clock by 400.
        for (auto waited = 0ms; waited < span; waited += 200ms) {
            // The clock moves before the tick, so that the tick sees the new time.
            services.now += 200ms;
            if (Countdown().shown)
                Countdown().countdown->Tick();
        }
    }

    TempFolder folder;
    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
};

TEST_F(EndActionTest, SuspendCountsDownAMinuteFirst) {
    RunWith("OptionSuspend");
    ASSERT_EQ(view.countdowns.size(), 1u);
    EXPECT_TRUE(Countdown().shown);
    EXPECT_EQ(Countdown().Text("lblCountdown"), "Suspending in 60 s");
    EXPECT_EQ(Countdown().Text("cmdNow"), "Suspend now");
    EXPECT_EQ(Countdown().Text("cmdCancel"), "");
    EXPECT_TRUE(services.endActions.empty()) << "not yet";
    Wait(1200ms);
    // After 1.2 s there are 58.8 s left and the label reads 59: the seconds shown are rounded up.
    EXPECT_EQ(Countdown().Text("lblCountdown"), "Suspending in 59 s");
    // Brings the total to 1.2 + 57.8 = 59 s. One second is left, and nothing may have happened
    // yet.
    Wait(57800ms);
    EXPECT_EQ(Countdown().Text("lblCountdown"), "Suspending in 1 s");
    EXPECT_TRUE(services.endActions.empty());
    Wait(1000ms);
    EXPECT_THAT(services.endActions, ElementsAre(EndAction::Suspend));
    EXPECT_FALSE(Countdown().shown);
    // Goes on past the end to show that the action is not repeated.
    Wait(5000ms);
    EXPECT_EQ(services.endActions.size(), 1u) << "once";
}

TEST_F(EndActionTest, SuspendNowDoesNotWait) {
    RunWith("OptionSuspend");
    Wait(3000ms);
    Countdown().countdown->cmdNow_Click();
    EXPECT_THAT(services.endActions, ElementsAre(EndAction::Suspend));
    EXPECT_FALSE(Countdown().shown);
}

TEST_F(EndActionTest, CancelLeavesTheMachineOnAndTheCaptionSaysSo) {
    RunWith("OptionSuspend");
    Wait(10000ms);
    Countdown().countdown->cmdCancel_Click();
    EXPECT_FALSE(Countdown().shown);
    // Twice the full minute, so a countdown that went on unseen after the cancel would have run
    // out by now.
    Wait(120000ms);
    EXPECT_TRUE(services.endActions.empty());
    EXPECT_THAT(view.captions.back(), EndsWith(" \u2013 suspend cancelled"));
}

TEST_F(EndActionTest, HibernateCountsDownInItsOwnWords) {
    RunWith("OptionHibernate");
    EXPECT_EQ(Countdown().Text("lblCountdown"), "Hibernating in 60 s");
    EXPECT_EQ(Countdown().Text("cmdNow"), "Hibernate now");
    Countdown().countdown->cmdCancel_Click();
    EXPECT_THAT(view.captions.back(), EndsWith("hibernate cancelled"));
    // A second run after the cancel gets a countdown of its own, and Countdown now returns that
    // one.
    RunWith("OptionHibernate");
    Countdown().countdown->cmdNow_Click();
    EXPECT_THAT(services.endActions, ElementsAre(EndAction::Hibernate));
}

TEST_F(EndActionTest, DoNothingShowsNoCountdown) {
    RunWith("OptionNothing");
    EXPECT_TRUE(view.countdowns.empty());
    EXPECT_TRUE(services.endActions.empty());
}

// Someone who starts a run or closes the window is at the machine.
TEST_F(EndActionTest, AStartOrTheWindowClosingCallsTheCountdownOff) {
    RunWith("OptionSuspend");
    // Held while the next start adds a second countdown, so view.countdowns has to be a container
    // whose elements stay in place as it grows.
    const FakeEndCountdown& first = Countdown();
    Click("cmdStart");
    EXPECT_FALSE(first.shown);
    ASSERT_EQ(view.countdowns.size(), 2u) << "the new run counts down anew";
    EXPECT_TRUE(Countdown().shown);
    EXPECT_TRUE(form.CloseRequested());
    EXPECT_FALSE(Countdown().shown);
    // One second more than the whole countdown, to show that closing the window ended it and did
    // not just hide it.
    Wait(61000ms);
    EXPECT_TRUE(services.endActions.empty());
}

} // namespace
} // namespace kestrova::form
