// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/child_processes.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

namespace kestrova::testing {

// Implements the process checks with signals, wait calls and /proc. WNOWAIT leaves an ended child
// unreaped, so that looking does not disturb a later wait; a running child makes waitid return 0
// and so the result false.
bool NoChildProcesses() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

bool ProcessGone(ProcessId pid) {
    // Signal 0 is not delivered, and a zombie still counts as existing.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

ProcessId LastProcessId() {
    ProcessId limit = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> limit;
    // pid_max is one above the highest id, so 32768 gives 32767; an unreadable file leaves 0, and
    // the type's maximum is taken.
    return limit > 1 ? limit - 1 : std::numeric_limits<pid_t>::max();
}

ProcessId GoneProcessId() {
    for (ProcessId pid = LastProcessId();; --pid)
        if (ProcessGone(pid))
            return pid;
}

const std::chrono::milliseconds kReleasedIdLinger{0};

void Kill(ProcessId pid) {
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// An orphan that has ended waits, as a zombie, for whoever reaps orphans here; it has ended
// all the same.
bool IsZombie(ProcessId pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself hold blanks or ")", so the last one is sought; the state
    // letter stands two places on.
    const size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'Z';
}

bool GoneWithin(ProcessId pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        if (ProcessGone(pid) || IsZombie(pid))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace kestrova::testing
