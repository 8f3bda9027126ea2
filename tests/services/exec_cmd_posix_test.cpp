// SPDX-License-Identifier: GPL-2.0-or-later
// Termination of a whole process group, which only POSIX has.

#include "services/exec_cmd.h"

#include "exec_cmd_fixture.h"
#include "tools/adopted_orphans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

TEST_F(ExecCmdTest, TerminationTakesTheProgramsOwnChildrenToo) {
    const testing::AdoptOrphans adopt;
    pid_t tool = 0;
    pid_t helper = 0;
    const Outcome outcome =
        Exec(Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang"), 2,
             [&](int n) {
                 if (n != 1)
                     return;
                 tool = static_cast<pid_t>(testing::ProcessIdIn(temp / "pid"));
                 helper = static_cast<pid_t>(testing::ProcessIdIn(temp / "child"));
             });
    EXPECT_TRUE(outcome.result);
    ASSERT_NE(tool, 0);
    ASSERT_NE(helper, 0);
    EXPECT_TRUE(testing::ReapedWithin(tool, 5s)); // reaped by its keeper, or by the test
    const int status = testing::ReapChildWithin(helper, 5s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// Why a Windows program could not be started is Kestrova's own note of the run, for its log.
TEST_F(ExecCmdTest, WhyAToolCouldNotBeStartedIsNoted) {
    const std::string program = temp / "DGIndex.exe";
    testing::WriteBytes(program, "MZ, a Windows program by its header");
    const char* path = std::getenv("PATH");
    const std::string previous = path ? path : "";
    ::setenv("PATH", temp.Path().c_str(), 1);
    const Outcome outcome = Exec(Quoted(program) + " -IF=[x]", -1);
    ::setenv("PATH", previous.c_str(), 1);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.notes, std::vector<std::string>{
                                 program + " is a Windows program and needs Wine, which is not "
                                           "on the PATH."});
}

} // namespace
} // namespace kestrova
