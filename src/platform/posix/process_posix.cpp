// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include "platform/launcher_reports.h"
#include "platform/posix/launch.h"
#include "platform/posix/tool_environment.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace kestrova::platform {
namespace {

// Waits for pid, retrying when a signal interrupts; the result of waitpid.
pid_t WaitFor(pid_t pid, int flags, int* status = nullptr) {
    pid_t answer;
    int ignored = 0;
    do {
        answer = ::waitpid(pid, status != nullptr ? status : &ignored, flags);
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

void Close(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pipe whose ends are closed in every program started later; Kestrova's end does not block.
bool MakePipe(int ends[2]) {
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return true;
}

// What the child processes of a start need, made before the fork: after it, in the child of a
// program with threads, only calls that take no lock may be made, so nothing is allocated there.
struct ChildSetup {
    const char* file;
    char* const* argv;
    char* const* envp;
    pid_t kestrova;
    int output;  // the write end of the pipe for the tool's standard output and error
    int reports; // the write end for the launcher's standard error, or -1
    int error;   // the write end of a pipe that reports a failed exec by its errno
};

// The keeper's answer to Kestrova's end: the whole group goes, the keeper with it.
void EndGroup(int) {
    ::kill(0, SIGKILL);
}

void DefaultSignals() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void ReportErrno(int fd) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(fd, &error, sizeof error);
}

// The tool itself, in the keeper's child: the null device as input, the pipes as output, and
// its own end when the keeper's comes first.
[[noreturn]] void ExecTool(const ChildSetup& setup, pid_t keeper) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != keeper)
        ::_exit(127);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(setup.output, STDOUT_FILENO) < 0 ||
        ::dup2(setup.reports >= 0 ? setup.reports : setup.output, STDERR_FILENO) < 0) {
        ReportErrno(setup.error);
        ::_exit(127);
    }
    ::execve(setup.file, setup.argv, setup.envp);
    ReportErrno(setup.error);
    ::_exit(127);
}

// The keeper: the first process of the tool's group, between Kestrova and the tool. The
// parent-death signal reaches only the one process whose parent died, and a tool's own
// programs (Wine's processes, a program the tool starts) would run on; the keeper ends the
// whole group when Kestrova's process ends, however it ends, and else ends as the tool ended.
[[noreturn]] void RunKeeper(const ChildSetup& setup) {
    DefaultSignals();
    ::setpgid(0, 0);
    struct sigaction end {};
    end.sa_handler = EndGroup;
    ::sigaction(SIGTERM, &end, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Kestrova may have ended before the signal was asked for.
    if (::getppid() != setup.kestrova)
        EndGroup(0);
    const pid_t keeper = ::getpid();
    const pid_t tool = ::fork();
    if (tool == 0)
        ExecTool(setup, keeper);
    if (tool < 0)
        ReportErrno(setup.error);
    ::close(setup.error);
    ::close(setup.output);
    if (setup.reports >= 0)
        ::close(setup.reports);
    if (tool < 0)
        ::_exit(127);
    int status = 0;
    if (WaitFor(tool, 0, &status) != tool)
        ::_exit(127);
    if (WIFEXITED(status))
        ::_exit(WEXITSTATUS(status));
    // Ended by a signal: the keeper ends by the same one, without leaving a core file of
    // Kestrova's memory behind.
    const int signal = WTERMSIG(status);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(signal, &defaults, nullptr);
    ::kill(keeper, signal);
    ::_exit(128 + signal);
}

// Every byte that is there now, up to limit; closes fd at its end.
void ReadAvailable(int& fd, std::string& into, size_t limit) {
    char buffer[16 * 1024];
    while (fd >= 0 && into.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - into.size()));
        if (got > 0) {
            into.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            Close(fd);
        } else if (errno == EAGAIN) {
            return;
        }
    }
}

} // namespace

struct Process::Handles {
    pid_t pid = 0;
    int pidfd = -1;
    int output = -1;
    int reports = -1;
    std::string reportLine;  // the launcher's report line so far
    std::string fromReports; // Wine's and the launcher's own messages, for the output
    std::deque<std::string> messages;
    bool reaped = false;
    bool killed = false;
    std::optional<int> exitCode;

    ~Handles() {
        Close(pidfd);
        Close(output);
        Close(reports);
    }

    // The launcher's reports that have arrived: message boxes apart, the rest for the
    // output. A line longer than a piece of output is output.
    void ReadReports() {
        if (reports < 0)
            return;
        std::string arrived;
        ReadAvailable(reports, arrived, kOutputPiece);
        for (const char c : arrived) {
            reportLine += c;
            if (c != '\n' && reportLine.size() < kOutputPiece)
                continue;
            std::string_view line(reportLine);
            if (line.back() == '\n')
                line.remove_suffix(1);
            if (std::optional<std::string> text = launcher::MessageOfReport(line))
                messages.push_back(std::move(*text));
            else
                fromReports += reportLine;
            reportLine.clear();
        }
        if (reports < 0 && !reportLine.empty())
            fromReports += std::exchange(reportLine, {});
    }
};

const std::optional<std::chrono::milliseconds> Process::kLookForMessages = std::nullopt;

Process::Process() = default;

Process::~Process() {
    if (handles_ && !handles_->reaped)
        ReapWhenEnded(handles_->pid);
}

bool Process::Start(const std::string& cmdline) {
    Release();
    startFailure_.clear();
    const std::optional<Launch> launch = LaunchFor(cmdline, startFailure_);
    if (!launch)
        return false;

    std::vector<char*> argv;
    for (const std::string& argument : launch->arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const ToolEnvironmentBlock environment(environ);

    auto handles = std::make_unique<Handles>();
    int output[2] = {-1, -1};
    int reports[2] = {-1, -1};
    int error[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* ends : {output, reports, error}) {
            Close(ends[0]);
            Close(ends[1]);
        }
    };
    if (!MakePipe(output) || (launch->throughWine && !MakePipe(reports)) ||
        ::pipe2(error, O_CLOEXEC) != 0) {
        startFailure_ = std::string("no pipe for its output: ") + std::strerror(errno);
        closeAll();
        return false;
    }
    const ChildSetup setup{
        launch->file.c_str(), argv.data(), environment.Get(), ::getpid(), output[1],
        reports[1],           error[1]};
    const pid_t pid = ::fork();
    if (pid == 0)
        RunKeeper(setup);
    if (pid < 0) {
        startFailure_ = std::string("no new process: ") + std::strerror(errno);
        closeAll();
        return false;
    }
    // Also here, so that the group exists before anyone signals it.
    ::setpgid(pid, pid);
    Close(output[1]);
    Close(reports[1]);
    Close(error[1]);
    int childError = 0;
    ssize_t got;
    do {
        got = ::read(error[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    Close(error[0]);
    if (got > 0) {
        WaitFor(pid, 0);
        closeAll();
        return false;
    }
    handles->pid = pid;
    handles->output = output[0];
    handles->reports = reports[0];
    handles_ = std::move(handles);
    // The descriptor whose readiness tells the end; Linux has it since 5.3.
    handles_->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handles_->pidfd < 0) {
        startFailure_ =
            std::string("its end cannot be watched (pidfd_open: ") + std::strerror(errno) + ")";
        Terminate();
        WaitFor(pid, 0);
        handles_.reset();
        return false;
    }
    return true;
}

std::vector<WaitHandle> Process::WaitHandles() const {
    std::vector<WaitHandle> handles;
    if (!handles_)
        return handles;
    for (const int fd : {handles_->pidfd, handles_->output, handles_->reports})
        if (fd >= 0)
            handles.push_back(fd);
    return handles;
}

int16_t Process::Poll() {
    if (!handles_)
        return kWaitFailed;
    if (handles_->reaped)
        return kWaitEnded;
    int status = 0;
    switch (WaitFor(handles_->pid, WNOHANG, &status)) {
    case 0:
        return kWaitRunning;
    case -1:
        return kWaitFailed;
    default:
        handles_->reaped = true;
        Close(handles_->pidfd);
        if (WIFEXITED(status) && !handles_->killed)
            handles_->exitCode = WEXITSTATUS(status);
        return kWaitEnded;
    }
}

std::string Process::TakeOutput() {
    if (!handles_)
        return {};
    handles_->ReadReports();
    std::string piece = std::exchange(handles_->fromReports, {});
    ReadAvailable(handles_->output, piece, kOutputPiece);
    return piece;
}

std::optional<int> Process::ExitCode() const {
    return handles_ ? handles_->exitCode : std::nullopt;
}

std::optional<std::string> Process::TakeMessage() {
    if (!handles_)
        return std::nullopt;
    handles_->ReadReports();
    if (handles_->messages.empty())
        return std::nullopt;
    std::string text = std::move(handles_->messages.front());
    handles_->messages.pop_front();
    return text;
}

void Process::Terminate() {
    // Until it is reaped the process keeps its id, and its group's, from being reused. One
    // that has ended by itself keeps its exit code.
    if (!handles_ || Poll() != kWaitRunning)
        return;
    ::killpg(handles_->pid, SIGKILL);
    // Also when the program has left its group, so that the wait sees its end.
    ::kill(handles_->pid, SIGKILL);
    handles_->killed = true;
}

void Process::Release() {
    if (!handles_)
        return;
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
