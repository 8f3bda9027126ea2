// Process groups, zombies and reaping, which only POSIX has.

#include "platform/process.h"

#include "process_fixture.h"
#include "tools/adopted_orphans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>

namespace kestrova::platform {
namespace {

using namespace std::chrono_literals;
using testing::FileWithin;
using testing::ProcessIdIn;

TEST_F(ProcessTest, TerminateEndsTheWholeGroupAndReleaseReapsIt) {
    const testing::AdoptOrphans adopt;
    Process process;
    ASSERT_TRUE(process.Start(
        Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang")));
    const pid_t leader = ProcessIdIn(temp / "pid");
    const pid_t helper = ProcessIdIn(temp / "child");
    ASSERT_NE(leader, 0);
    ASSERT_NE(helper, 0);
    EXPECT_EQ(process.Poll(), kWaitRunning);
    process.Terminate();
    process.Release();
    EXPECT_TRUE(testing::ProcessGone(leader)); // ended and reaped
    const int status = testing::ReapChildWithin(helper, 5s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST_F(ProcessTest, AProcessDroppedAfterItEndedLeavesNoZombie) {
    {
        Process process;
        ASSERT_TRUE(process.Start(Probe("touch " + Quoted(temp / "done"))));
        ASSERT_TRUE(FileWithin(temp / "done", 5s));
        Pause(100);
    }
    EXPECT_TRUE(testing::NoChildProcessesWithin(5s));
}

} // namespace
} // namespace kestrova::platform
