#include "services/exec_cmd.h"

#include "exec_cmd_fixture.h"
#include "platform/process.h"
#include "support/error_info.h"
#include "support/report_error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using testing::FileWithin;
using testing::ProcessGone;
using testing::ProcessIdIn;

TEST_F(ExecCmdTest, WhatCannotBeStartedIsFalseAtOnce) {
    testing::WriteBytes(temp / "plain.txt", "not a program");
    const std::string cmdlines[] = {
        Quoted(temp / "missing.exe") + " /x /r",
        "",
        Quoted(temp.Path().string()) + " -IF=[x]",
        Quoted(temp / "plain.txt"),
    };
    for (const std::string& cmdline : cmdlines) {
        const Outcome outcome = Exec(cmdline, -1);
        EXPECT_FALSE(outcome.result) << cmdline;
        EXPECT_EQ(outcome.dispatches, 0) << cmdline;
        EXPECT_LT(outcome.elapsed, 100ms) << cmdline; // no pause
    }
    EXPECT_TRUE(testing::NoChildProcesses());
    EXPECT_TRUE(box.Shown().empty());
}

TEST_F(ExecCmdTest, AProgramThatEndsAtOnceTakesOneOrTwoFullCycles) {
    for (const int32_t timeout : {-1, 0, 5}) {
        const Outcome outcome = Exec(Probe("exit 3"), timeout);
        EXPECT_TRUE(outcome.result) << timeout;
        EXPECT_GE(outcome.dispatches, 1) << timeout;
        EXPECT_LE(outcome.dispatches, 3) << timeout; // two, or three on a busy machine
        EXPECT_GE(outcome.elapsed, outcome.dispatches * 100ms) << timeout;
        EXPECT_TRUE(testing::NoChildProcesses()) << timeout;
    }
    EXPECT_TRUE(box.Shown().empty());
}

TEST_F(ExecCmdTest, WithoutALimitItWaitsForTheEnd) {
    for (const int32_t timeout : {-1, 0}) {
        const std::string done = temp / ("done" + std::to_string(timeout));
        const Outcome outcome = Exec(Probe("sleep 350 touch " + Quoted(done)), timeout);
        EXPECT_TRUE(outcome.result) << timeout;
        EXPECT_TRUE(std::filesystem::exists(done)) << timeout; // ran to its end
        EXPECT_GE(outcome.dispatches, 4) << timeout;
        EXPECT_GE(outcome.elapsed, 350ms) << timeout;
        EXPECT_TRUE(testing::NoChildProcesses()) << timeout;
    }
}

TEST_F(ExecCmdTest, AtTheLimitARunningProgramIsTerminatedAndReleased) {
    for (const int32_t timeout : {1, 3}) {
        const std::string pidFile = temp / ("pid" + std::to_string(timeout));
        testing::ProcessId pid = 0;
        const Outcome outcome =
            Exec(Probe("pid " + Quoted(pidFile) + " hang"), timeout, [&](int n) {
                if (n == 1)
                    pid = ProcessIdIn(pidFile);
            });
        EXPECT_TRUE(outcome.result) << timeout;
        EXPECT_EQ(outcome.dispatches, timeout);
        ASSERT_NE(pid, 0) << timeout;
        EXPECT_TRUE(testing::ReleasedProcessGone(pid)) << timeout; // killed, and no zombie
    }
}

// The window spends each cycle's pause handling its events; the cycle stays what it is: the
// same polls, pauses and dispatches in the same order, and the same limit.
TEST_F(ExecCmdTest, ThePauseOfEachCycleIsTheCallersWhenGiven) {
    for (const int32_t timeout : {1, 3}) {
        std::vector<std::string> cycle;
        const bool result = ExecCmd(
            Probe("hang"), timeout, [&] { cycle.push_back("dispatch"); },
            [&](int32_t milliseconds) {
                cycle.push_back("pause " + std::to_string(milliseconds));
                platform::Pause(milliseconds);
            });
        EXPECT_TRUE(result) << timeout;
        std::vector<std::string> expected;
        for (int32_t i = 0; i < timeout; ++i) {
            expected.push_back("pause 100");
            expected.push_back("dispatch");
        }
        EXPECT_EQ(cycle, expected) << timeout;
        EXPECT_TRUE(testing::NoChildProcessesWithin(5s)) << timeout;
    }
}

TEST_F(ExecCmdTest, NestedCallsEachWaitForAndReleaseOnlyTheirOwnProcess) {
    struct Case {
        const char* name;
        const char* outerSteps;
        const char* innerSteps;
        int32_t innerTimeout;
        bool outerStillRunsAfterInner;
    };
    const Case cases[] = {
        {"inner ends first", "sleep 600", "sleep 150", -1, true},
        {"outer ends during the inner wait", "sleep 100", "sleep 500", -1, false},
        {"inner reaches its limit", "sleep 600", "hang", 1, true},
    };
    for (const Case& c : cases) {
        const std::string outerPid = temp / (std::string(c.name) + ".outer");
        const std::string outerDone = outerPid + ".done";
        std::optional<Outcome> inner;
        bool outerGoneAfterInner = false;
        bool outerDoneAfterInner = false;
        const Outcome outer = Exec(
            Probe("pid " + Quoted(outerPid) + ' ' + c.outerSteps + " touch " + Quoted(outerDone)),
            -1, [&](int n) {
                if (n != 1)
                    return;
                const testing::ProcessId pid = ProcessIdIn(outerPid);
                inner = Exec(Probe(c.innerSteps), c.innerTimeout);
                outerGoneAfterInner = ProcessGone(pid);
                outerDoneAfterInner = std::filesystem::exists(outerDone);
            });
        ASSERT_TRUE(inner) << c.name;
        EXPECT_TRUE(inner->result) << c.name;
        EXPECT_TRUE(outer.result) << c.name;
        EXPECT_FALSE(outerGoneAfterInner) << c.name; // not released by the inner call
        EXPECT_EQ(outerDoneAfterInner, !c.outerStillRunsAfterInner) << c.name;
        EXPECT_TRUE(std::filesystem::exists(outerDone)) << c.name; // never terminated
        if (!c.outerStillRunsAfterInner) {
            EXPECT_EQ(outer.dispatches, 2) << c.name;
        }
        EXPECT_TRUE(testing::NoChildProcesses()) << c.name;
    }
}

TEST_F(ExecCmdTest, AFailureWhileWaitingGoesThroughTheProtocol) {
    struct Case {
        AutoErrorHandler::Answer answer;
        bool result;
    };
    for (const Case c :
         {Case{AutoErrorHandler::Abort, false}, Case{AutoErrorHandler::Ignore, true}}) {
        box.Answer({c.answer});
        const std::string done = temp / ("done" + std::to_string(c.answer));
        const Outcome outcome = Exec(Probe("sleep 300 touch " + Quoted(done)), -1, [](int n) {
            if (n == 1)
                throw Failure(5, "Invalid procedure call or argument");
        });
        EXPECT_EQ(outcome.result, c.result) << c.answer;
        // After Abort the program is neither terminated nor waited for; it ends by itself.
        EXPECT_TRUE(FileWithin(done, 5s)) << c.answer;
        EXPECT_TRUE(testing::NoChildProcessesWithin(5s)) << c.answer;
    }
    ASSERT_EQ(box.Shown().size(), 2u);
    EXPECT_NE(box.Shown()[0].text.find("in module MainForm procedure ExecCmd, line "),
              std::string::npos);
}

} // namespace
} // namespace kestrova
