// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// POSIX only: taking over and reaping the orphans among a test's descendants, to check the
// end of a grandchild.
namespace kestrova::testing {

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

// True when the process with the id pid is gone within the given time, reaped by its parent
// or, once it is an orphan this process adopted, by this process. An ended process whose
// parent has not yet reaped it does not count as gone: its parent may die first and hand it
// over, and an adopted zombie left unreaped would be a child left behind.
inline bool ReapedWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        ::waitpid(pid, &status, WNOHANG);
        if (::kill(pid, 0) == -1 && errno == ESRCH)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The ids of this process's children, running or ended, adopted orphans included.
inline std::vector<pid_t> ChildIds() {
    std::vector<pid_t> ids;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(thread.path() / "children");
        for (pid_t id = 0; children >> id;)
            ids.push_back(id);
    }
    return ids;
}

// Reaps every child as it ends, adopted orphans included, until none is left: true then;
// false when one still runs after the given time (each is then killed and reaped, so that
// none lingers).
inline bool AllChildrenEndWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t answer = ::waitpid(-1, &status, WNOHANG);
        if (answer > 0)
            continue;
        if (answer == -1)
            return errno == ECHILD;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const pid_t id : ChildIds()) {
        ::kill(id, SIGKILL);
        int status = 0;
        ::waitpid(id, &status, 0);
    }
    return false;
}

} // namespace kestrova::testing
