#pragma once

#include "common/temp_folder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

// Checks on the processes a test started, for tests of the process layer and its users.
namespace kestrova::testing {

// True when this process has no child processes at all, running or ended: nothing left
// behind and no zombie. Looks without reaping anything.
inline bool NoChildProcesses() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// Waits up to the given time for NoChildProcesses(); for children that are reaped in the
// background once they end.
inline bool NoChildProcessesWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!NoChildProcesses()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The content of a file that another process writes whole, once it exists; nothing when it
// has not appeared within the given time.
inline std::optional<std::string> FileWithin(const std::string& path,
                                             std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ReadBytes(path);
}

// True when no process, not even a zombie, has the id pid.
inline bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// Makes this process the new parent of every orphan among its descendants for the life of
// the scope, so that a test can reap (and so check the end of) a grandchild.
class AdoptOrphans {
public:
    AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    AdoptOrphans(const AdoptOrphans&) = delete;
    AdoptOrphans& operator=(const AdoptOrphans&) = delete;
};

// Waits up to the given time for a child (or adopted orphan) to end and reaps it; its wait
// status, or -1 when it did not end in time (it is then killed, so that it does not linger).
inline int ReapChildWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t answer = ::waitpid(pid, &status, WNOHANG);
        if (answer == pid)
            return status;
        if (answer == -1 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0); // returns at once when it is not a child
    return -1;
}

} // namespace kestrova::testing
