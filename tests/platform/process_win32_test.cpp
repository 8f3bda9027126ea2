// SPDX-License-Identifier: GPL-2.0-or-later
// What only the Windows process functions show: the exit code of a terminated program, the
// handles that keep an ended one's process object alive, and the job that holds the programs
// a program started.

#include "platform/process.h"

#include "platform/file_system.h"
#include "process_fixture.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

namespace kestrova::platform {
namespace {

// A program reads its line in the ANSI code page: a character the page lacks would reach it
// as a look-alike (a fullwidth quote as '"', which ends an argument), so nothing starts.
TEST_F(ProcessTest, ALineThatTheCodePageCannotCarryStartsNothing) {
    const std::string record = temp / "args";
    const std::string line = Probe("args " + Quoted(record) + " \"a\xEF\xBC\x82 b\"");
    if (ToSystemText(line))
        GTEST_SKIP() << "this system's code page carries every character";
    Process process;
    EXPECT_THROW((void)process.Start(line), Failure);
    EXPECT_FALSE(process.Started());
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ProcessTest, TerminateEndsTheProgramWithExitCodeZeroAndReleaseLetsItGo) {
    Process process;
    ASSERT_TRUE(process.Start(Probe("pid " + Quoted(temp / "pid") + " hang")));
    const testing::ProcessId pid = testing::ProcessIdIn(temp / "pid");
    ASSERT_NE(pid, 0);
    const HANDLE watcher = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                         static_cast<DWORD>(pid));
    ASSERT_NE(watcher, nullptr);
    process.Terminate();
    EXPECT_EQ(::WaitForSingleObject(watcher, 5000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(::GetExitCodeProcess(watcher, &code));
    EXPECT_EQ(code, 0u);
    ::CloseHandle(watcher);

    EXPECT_EQ(process.Poll(), kWaitEnded);
    EXPECT_FALSE(testing::ProcessGone(pid)); // its handles are still open
    process.Release();
    EXPECT_TRUE(testing::ReleasedProcessGone(pid)); // both handles closed
}

TEST_F(ProcessTest, TerminateEndsTheProgramAndTheProgramsItStarted) {
    Process process;
    ASSERT_TRUE(process.Start(
        Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang")));
    const testing::ProcessId leader = testing::ProcessIdIn(temp / "pid");
    const testing::ProcessId helper = testing::ProcessIdIn(temp / "child");
    ASSERT_NE(leader, 0);
    ASSERT_NE(helper, 0);
    const HANDLE watcher =
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                      static_cast<DWORD>(helper));
    ASSERT_NE(watcher, nullptr);
    process.Terminate();
    const bool ended = ::WaitForSingleObject(watcher, 5000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the program's own child still runs";
    if (!ended)
        ::TerminateProcess(watcher, 0); // it would hold the test's output open for ever
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(ended && ::GetExitCodeProcess(watcher, &code));
    EXPECT_EQ(code, 0u);
    ::CloseHandle(watcher);
    EXPECT_TRUE(EndsWithin(process, std::chrono::seconds(5)));
    process.Release();
}

TEST_F(ProcessTest, ReleaseLeavesTheProgramAndTheProgramsItStartedRunning) {
    Process process;
    ASSERT_TRUE(process.Start(
        Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang")));
    const testing::ProcessId pids[] = {testing::ProcessIdIn(temp / "pid"),
                                       testing::ProcessIdIn(temp / "child")};
    process.Release();
    for (const testing::ProcessId pid : pids) {
        ASSERT_NE(pid, 0);
        const HANDLE running =
            ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(::WaitForSingleObject(running, 200), static_cast<DWORD>(WAIT_TIMEOUT)) << pid;
        // Ended here, as every program a test starts must be.
        ::TerminateProcess(running, 0);
        ::WaitForSingleObject(running, 5000);
        ::CloseHandle(running);
    }
}

} // namespace
} // namespace kestrova::platform
