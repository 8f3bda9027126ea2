#include "tools/child_processes.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <limits>
#include <sys/types.h>
#include <sys/wait.h>

namespace kestrova::testing {

bool NoChildProcesses() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

bool ProcessGone(ProcessId pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

ProcessId LastProcessId() {
    ProcessId limit = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> limit;
    return limit > 1 ? limit - 1 : std::numeric_limits<pid_t>::max();
}

ProcessId GoneProcessId() {
    for (ProcessId pid = LastProcessId();; --pid)
        if (ProcessGone(pid))
            return pid;
}

const std::chrono::milliseconds kReleasedIdLinger{0};

} // namespace kestrova::testing
