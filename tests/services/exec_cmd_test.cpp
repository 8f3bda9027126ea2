// SPDX-License-Identifier: GPL-2.0-or-later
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
        EXPECT_EQ(outcome.waits, 0) << cmdline;
        EXPECT_LT(outcome.elapsed, 100ms) << cmdline; // no pause
    }
    EXPECT_TRUE(testing::NoChildProcesses());
    EXPECT_TRUE(box.Shown().empty());
}

// The end of the tool wakes the wait: no wait lasts to its time, and the window has handled
// its events at least once.
TEST_F(ExecCmdTest, AProgramThatEndsAtOnceIsSeenToEndWithoutAPause) {
    for (const int32_t timeout : {-1, 0, 50}) {
        const Outcome outcome = Exec(Probe("exit 3"), timeout);
        EXPECT_TRUE(outcome.result) << timeout;
        EXPECT_EQ(outcome.exitCode, 3) << timeout;
        EXPECT_GE(outcome.waits, 1) << timeout;
        EXPECT_EQ(outcome.waitsToTheirTime, 0) << timeout;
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
        EXPECT_EQ(outcome.exitCode, 0) << timeout;
        EXPECT_GE(outcome.elapsed, 350ms) << timeout;
        EXPECT_TRUE(testing::NoChildProcesses()) << timeout;
    }
}

// A limit of N cycles is N × 100 ms.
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
        EXPECT_EQ(outcome.exitCode, std::nullopt) << timeout;
        EXPECT_GE(outcome.elapsed, timeout * 100ms) << timeout;
        EXPECT_LT(outcome.elapsed, timeout * 100ms + kKilledToolWait) << timeout;
        ASSERT_NE(pid, 0) << timeout;
        EXPECT_TRUE(testing::GoneWithin(pid, 5s)) << timeout;
        EXPECT_TRUE(testing::NoChildProcessesWithin(5s)) << timeout;
    }
}

TEST_F(ExecCmdTest, OutputArrivesWhileTheToolRunsAndTheExitCodeAtItsEnd) {
    const Outcome outcome =
        Exec(Probe("print first error second sleep 400 print third exit 4"), -1);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.Output(), "firstsecondthird");
    ASSERT_FALSE(outcome.arrivals.empty());
    EXPECT_LE(outcome.arrivals.front() + 200ms, outcome.elapsed) << "not as it was written";
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_TRUE(outcome.notes.empty());
}

// The tool never waits for Kestrova to read, and what Kestrova holds of its output at once is
// bounded, however much of it comes and however long its lines.
TEST_F(ExecCmdTest, OutputOfAnyLengthComesInBoundedPieces) {
    const std::pair<std::string, size_t> cases[] = {
        {"fill 8388608", 8u << 20}, // megabytes without a line break
        {"fill 65537 print end", 65540},
        {"sleep 100", 0}, // nothing at all
    };
    for (const auto& [steps, length] : cases) {
        const Outcome outcome = Exec(Probe(steps), -1);
        EXPECT_TRUE(outcome.result) << steps;
        EXPECT_EQ(outcome.Output().size(), length) << steps;
        for (const std::string& piece : outcome.pieces) {
            EXPECT_LE(piece.size(), platform::Process::kOutputPiece) << steps;
            EXPECT_FALSE(piece.empty()) << steps;
        }
        EXPECT_EQ(outcome.exitCode, 0) << steps;
    }
}

// A program that the tool started and left running keeps the tool's output open; the wait
// ends with the tool all the same.
TEST_F(ExecCmdTest, AToolIsSeenToEndWhileAProgramItLeftHoldsItsOutput) {
    const std::string childFile = temp / "child";
    const Outcome outcome = Exec(Probe("child " + Quoted(childFile) + " print done"), -1);
    const testing::ProcessId child = ProcessIdIn(childFile);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.Output(), "done");
    EXPECT_EQ(outcome.exitCode, 0);
    ASSERT_NE(child, 0);
    EXPECT_FALSE(ProcessGone(child)) << "the program it left was ended";
    testing::Kill(child);
    EXPECT_TRUE(testing::GoneWithin(child, 5s));
}

// What a window's handler does to stop the tool during the wait: the tool and what it
// started end at once, and the call ends as at a time limit.
TEST_F(ExecCmdTest, AStopFromTheWaitEndsTheToolAndWhatItStarted) {
    ToolStop stop;
    testing::ProcessId pid = 0;
    testing::ProcessId child = 0;
    bool runningDuringTheWait = false;
    const Outcome outcome = Exec(
        Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang"), -1,
        [&](int n) {
            if (n != 1)
                return;
            pid = ProcessIdIn(temp / "pid");
            child = ProcessIdIn(temp / "child");
            runningDuringTheWait = stop.ToolRunning();
            stop.StopNow();
        },
        &stop);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(runningDuringTheWait);
    EXPECT_FALSE(stop.ToolRunning());
    EXPECT_EQ(outcome.exitCode, std::nullopt);
    EXPECT_LT(outcome.elapsed, kKilledToolWait);
    ASSERT_NE(pid, 0);
    ASSERT_NE(child, 0);
    EXPECT_TRUE(testing::GoneWithin(pid, 5s));
    EXPECT_TRUE(testing::GoneWithin(child, 5s));
    stop.StopNow(); // with no tool: nothing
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
                // Unreleased, the outer process is still there: on Windows its process
                // object, on POSIX its keeper, which is not yet reaped.
                outerGoneAfterInner = ProcessGone(pid) && testing::NoChildProcesses();
                outerDoneAfterInner = std::filesystem::exists(outerDone);
            });
        ASSERT_TRUE(inner) << c.name;
        EXPECT_TRUE(inner->result) << c.name;
        EXPECT_TRUE(outer.result) << c.name;
        EXPECT_FALSE(outerGoneAfterInner) << c.name; // not released by the inner call
        EXPECT_EQ(outerDoneAfterInner, !c.outerStillRunsAfterInner) << c.name;
        EXPECT_TRUE(std::filesystem::exists(outerDone)) << c.name; // never terminated
        if (!c.outerStillRunsAfterInner) {
            EXPECT_EQ(outer.waits, 1) << c.name; // the end woke the wait it ended in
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
