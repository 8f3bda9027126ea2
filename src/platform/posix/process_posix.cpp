#include "platform/process.h"

#include "platform/command_line_split.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kestrova::platform {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The folders of PATH, or the system's default list when PATH is not set.
std::string SearchPath() {
    if (const char* path = std::getenv("PATH"))
        return path;
    std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty())
        return fallback;
    ::confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.pop_back();
    return fallback;
}

// The file to run for program, found the way a shell finds it but without running one;
// empty when there is none.
std::string ProgramFile(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    const std::string search = SearchPath();
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(search.find(':', start), search.size());
        const std::string folder = end == start ? "." : search.substr(start, end - start);
        const std::string candidate = folder + '/' + program;
        if (IsExecutableFile(candidate))
            return candidate;
        if (end == search.size())
            return {};
        start = end + 1;
    }
}

// Waits for pid, retrying when a signal interrupts; the result of waitpid.
pid_t WaitFor(pid_t pid, int flags) {
    pid_t answer;
    do {
        int status = 0;
        answer = ::waitpid(pid, &status, flags);
    } while (answer == -1 && errno == EINTR);
    return answer;
}

// A process that nobody waits for any more is reaped by a thread of its own as soon as it
// ends, so that it never stays behind as a zombie.
void ReapWhenEnded(pid_t pid) {
    if (WaitFor(pid, WNOHANG) != 0)
        return;
    try {
        std::thread([pid] { WaitFor(pid, 0); }).detach();
    } catch (const std::system_error&) {
        // Without a thread the zombie stays until the program ends; nothing else to do.
    }
}

class SpawnAttributes {
public:
    SpawnAttributes() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setpgroup(&attributes_, 0);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                     POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace

struct Process::Handles {
    pid_t pid = 0;
    bool reaped = false;
    bool killed = false;
};

Process::Process() = default;

Process::~Process() {
    if (handles_ && !handles_->reaped)
        ReapWhenEnded(handles_->pid);
}

bool Process::Start(const std::string& cmdline) {
    Release();
    const SplitCommandLine split = SplitWindowsCommandLine(cmdline);
    const std::string file = ProgramFile(split.program);
    if (file.empty())
        return false;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(split.program.c_str()));
    for (const std::string& argument : split.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    pid_t pid = 0;
    if (::posix_spawn(&pid, file.c_str(), nullptr, attributes.Get(), argv.data(), environ) != 0)
        return false;
    handles_ = std::make_unique<Handles>();
    handles_->pid = pid;
    return true;
}

int16_t Process::Poll() {
    if (!handles_)
        return kWaitFailed;
    if (handles_->reaped)
        return kWaitEnded;
    switch (WaitFor(handles_->pid, WNOHANG)) {
    case 0:
        return kWaitRunning;
    case -1:
        return kWaitFailed;
    default:
        handles_->reaped = true;
        return kWaitEnded;
    }
}

void Process::Terminate() {
    // Until it is reaped the process keeps its id, and its group's, from being reused.
    if (!handles_ || handles_->reaped)
        return;
    ::killpg(handles_->pid, SIGKILL);
    // Also when the program has left its group, so that Release can wait for its end.
    ::kill(handles_->pid, SIGKILL);
    handles_->killed = true;
}

void Process::Release() {
    if (!handles_)
        return;
    // A killed process is gone in a moment: wait for it here rather than in the background.
    if (!handles_->reaped && handles_->killed && WaitFor(handles_->pid, 0) == handles_->pid)
        handles_->reaped = true;
    if (!handles_->reaped)
        ReapWhenEnded(handles_->pid);
    handles_.reset();
}

void Pause(int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace kestrova::platform
