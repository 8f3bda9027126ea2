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

// One outside program. Start takes a whole command line, program first; a program named
// without a folder is looked up on PATH. On Windows the program gets the line as it stands.
// On POSIX it gets the line's arguments as the tools themselves take a line apart
// (SplitCommandLineKeepingBrackets, command_line_split.h), and a Windows program (a file
// that begins with "MZ") runs under the Wine found on PATH, through Kestrova's launcher
// beside the running program, and gets the line as it stands. The program inherits the
// environment, the current folder and the standard output and error; on POSIX its standard
// input is the null device, on Windows Kestrova's own. It runs in a process group of its
// own, Wine's processes included. No shell is ever involved.
//
// A process that is dropped without Release goes on running; the platform cleans up after
// it when it ends, so that it never lingers as a zombie.
class Process {
public:
    Process();
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // False when nothing could be started (no such program, not executable, empty line; a
    // Windows program on POSIX without Wine or the launcher, after one line on standard error
    // that says so). Raises a Failure for a line that the system's code page cannot carry
    // exactly (Windows), which the program would read with a look-alike in its place.
    [[nodiscard]] bool Start(const std::string& cmdline);
    bool Started() const { return handles_ != nullptr; }

    // Does not block: kWaitEnded, kWaitRunning, or kWaitFailed when the wait failed.
    [[nodiscard]] int16_t Poll();

    // Kills the process and every process in its group; the outcome is not examined.
    void Terminate();

    // Gives up the handles; afterwards Started() is false. A process that still runs is
    // left to run.
    void Release();

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// True when a command line that begins with this program would find its file: the file
// itself, or for a name without a folder, the first of that name in the folders searched for
// it (on POSIX those of PATH, on Windows those of the system's search). On POSIX only a file
// that Start takes counts (executable, or a Windows program), and a program named by its
// Windows name ("C:\...") counts as found, since only Wine, which runs it, can tell; Windows
// finds a file of any content, and refuses one that is no program only when it is started.
[[nodiscard]] bool ProgramFound(const std::string& program);

// Blocks the calling thread for at least that many milliseconds.
void Pause(int32_t milliseconds);

} // namespace kestrova::platform
