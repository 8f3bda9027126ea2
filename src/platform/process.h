#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Outside programs, started and watched the way the Windows process functions do it: start
// one command line, wait for it without blocking, terminate it, release it. One
// implementation per platform stands beside this header; CMake picks it.
namespace kestrova::platform {

// Answers of Process::Poll, the values of the Windows wait functions.
inline constexpr int16_t kWaitEnded = 0;
inline constexpr int16_t kWaitRunning = 258;
inline constexpr int16_t kWaitFailed = -1;

// One outside program. Start takes a whole command line, program first, split by the
// Windows rules (command_line_split.h); a program named without a folder is looked up on
// PATH. The program inherits the environment, the current folder and the standard handles,
// and runs in a process group of its own. No shell is ever involved.
//
// A process that is dropped without Release goes on running; the platform cleans up after
// it when it ends, so that it never lingers as a zombie.
class Process {
public:
    Process();
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // False when nothing could be started (no such program, not executable, empty line).
    bool Start(const std::string& cmdline);
    bool Started() const { return handles_ != nullptr; }

    // Does not block: kWaitEnded, kWaitRunning, or kWaitFailed when the wait failed.
    int16_t Poll();

    // Kills the process and every process in its group; the outcome is not examined.
    void Terminate();

    // Gives up the handles; afterwards Started() is false. A process that still runs is
    // left to run.
    void Release();

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// Blocks the calling thread for at least that many milliseconds.
void Pause(int32_t milliseconds);

} // namespace kestrova::platform
