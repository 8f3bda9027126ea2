// SPDX-License-Identifier: GPL-2.0-or-later
// Process groups, zombies and reaping, which only POSIX has.

#include "platform/process.h"

#include "common/locale_variables.h"
#include "process_fixture.h"
#include "tools/adopted_orphans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

using namespace std::chrono_literals;
using testing::FileWithin;
using testing::ProcessIdIn;

TEST_F(ProcessTest, TerminateEndsTheWholeGroup) {
    const testing::AdoptOrphans adopt;
    Process process;
    ASSERT_TRUE(process.Start(
        Probe("pid " + Quoted(temp / "pid") + " child " + Quoted(temp / "child") + " hang")));
    const auto leader = static_cast<pid_t>(ProcessIdIn(temp / "pid"));
    const auto helper = static_cast<pid_t>(ProcessIdIn(temp / "child"));
    ASSERT_NE(leader, 0);
    ASSERT_NE(helper, 0);
    EXPECT_EQ(process.Poll(), kWaitRunning);
    process.Terminate();
    EXPECT_TRUE(EndsWithin(process, 5s));
    process.Release();
    // The tool may be reaped by its keeper, as each dies by the signal; the helper by the
    // test, which adopts it.
    EXPECT_TRUE(testing::ReapedWithin(leader, 5s));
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

// A terminal as this process's standard input for the life of the scope, as when Kestrova is
// started from one; nothing is ever typed into it.
class TerminalAsInput {
public:
    TerminalAsInput() : saved_(::dup(STDIN_FILENO)) {
        controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (controller_ < 0 || ::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0)
            return;
        const int terminal = ::open(::ptsname(controller_), O_RDONLY | O_NOCTTY);
        if (terminal < 0)
            return;
        ::dup2(terminal, STDIN_FILENO);
        ::close(terminal);
        ready_ = ::isatty(STDIN_FILENO) == 1;
    }
    ~TerminalAsInput() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
        if (controller_ >= 0)
            ::close(controller_);
    }
    TerminalAsInput(const TerminalAsInput&) = delete;
    TerminalAsInput& operator=(const TerminalAsInput&) = delete;

    bool Ready() const { return ready_; }

private:
    int saved_;
    int controller_ = -1;
    bool ready_ = false;
};

TEST_F(ProcessTest, AToolThatReadsInputReadsItsEndAtOnceWhenKestrovaHasATerminal) {
    const TerminalAsInput terminal;
    ASSERT_TRUE(terminal.Ready());
    Process process;
    ASSERT_TRUE(process.Start(Probe("echo touch " + Quoted(temp / "done"))));
    const bool ended = EndsWithin(process, 5s);
    if (!ended)
        process.Terminate();
    process.Release();
    EXPECT_TRUE(ended) << "the tool waited for the terminal";
    EXPECT_TRUE(std::filesystem::exists(temp / "done"));
}

// A stopped tool (by a terminal, by the user) still runs, and once it is killed the wait sees
// its end.
TEST_F(ProcessTest, AStoppedToolStillRunsAndIsSeenToEndWhenItIsKilled) {
    Process process;
    ASSERT_TRUE(process.Start(Probe("pid " + Quoted(temp / "pid") + " hang")));
    const pid_t pid = static_cast<pid_t>(ProcessIdIn(temp / "pid"));
    ASSERT_NE(pid, 0);
    ::kill(pid, SIGSTOP);
    Pause(100);
    EXPECT_EQ(process.Poll(), kWaitRunning);
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(EndsWithin(process, 5s));
    process.Release();
}

// A tool reads its arguments in the character set of its locale, Java its file names too:
// under "C" it gets a UTF-8 one, and its arguments exactly as built.
TEST_F(ProcessTest, UnderACLocaleAToolGetsAUtf8OneAndItsArgumentsExactly) {
    const std::string name = "Am\xC3\xA9lie \xC3\x80 la carte";
    const testing::LocaleVariables locale("C");
    Process process;
    ASSERT_TRUE(process.Start(Probe("env LC_ALL " + Quoted(temp / "lc_all") + " args " +
                                    Quoted(temp / "args") + ' ' + Quoted(name))));
    EXPECT_TRUE(EndsWithin(process, 5s));
    process.Release();
    EXPECT_EQ(testing::ReadBytes(temp / "lc_all"), "C.UTF-8");
    EXPECT_EQ(testing::callrecord::DecodeCalls(testing::ReadBytes(temp / "args")),
              (std::vector<std::vector<std::string>>{{name}}));
}

} // namespace
} // namespace kestrova::platform
