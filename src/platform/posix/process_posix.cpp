#include "platform/process.h"

#include "platform/posix/launch.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kestrova::platform {
namespace {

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

// A tool never reads the terminal that Kestrova may have been started from: from its own
// process group it would be stopped there for good. Its output still goes where Kestrova's
// goes.
class SpawnActions {
public:
    SpawnActions() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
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
    const std::optional<Launch> launch = LaunchFor(cmdline);
    if (!launch)
        return false;

    std::vector<char*> argv;
    for (const std::string& argument : launch->arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    const SpawnActions actions;
    pid_t pid = 0;
    if (::posix_spawn(&pid, launch->file.c_str(), actions.Get(), attributes.Get(), argv.data(),
                      environ) != 0)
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

// A program named by its Windows name is Wine's to find once it is started.
bool ProgramFound(const std::string& program) {
    return IsWindowsName(program) || !ProgramFileFor(program).empty();
}

void Pause(int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace kestrova::platform
