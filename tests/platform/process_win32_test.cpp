// What only the Windows process functions show: the exit code of a terminated program, and
// the handles that keep an ended one's process object alive.

#include "platform/process.h"

#include "process_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kestrova::platform {
namespace {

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

} // namespace
} // namespace kestrova::platform
