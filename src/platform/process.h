// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/wait.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Outside programs, started and watched the way the Windows process functions do it: start
// one command line, wait for it, terminate it, release it. One implementation per platform
// stands beside this header; CMake picks it.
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
// environment and the current folder; its standard input is the null device, and its
// standard output and error go, both into one pipe, to Kestrova, which takes them with
// TakeOutput, so that a program started from the desktop menu leaves its messages where the
// user can read them. On Windows a console program opens no console window. It runs in a
// process group of its own, Wine's processes included. No shell is ever involved.
//
// The program does not outlive Kestrova: when Kestrova's process ends, however it ends, the
// program and every program it started are ended (on POSIX by the parent-death signal of a
// keeper process that leads the group, on Windows by the job that holds them).
//
// A process that is dropped without Release goes on running while Kestrova runs; the
// platform cleans up after it when it ends, so that it never lingers as a zombie.
class Process {
public:
    Process();
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // False when nothing could be started (no such program, not executable, empty line; a
    // Windows program on POSIX without Wine or the launcher); StartFailure() then says why
    // when there is more to say than that the program was not found. Raises a Failure for a
    // line that the system's code page cannot carry exactly (Windows), which the program would
    // read with a look-alike in its place.
    [[nodiscard]] bool Start(const std::string& cmdline);
    bool Started() const { return handles_ != nullptr; }
    const std::string& StartFailure() const { return startFailure_; }

    // What a wait for this process can be woken by: its end, output that has arrived, a
    // message it shows. Any of them may be ready without the process having ended.
    std::vector<WaitHandle> WaitHandles() const;

    // Does not block: kWaitEnded, kWaitRunning, or kWaitFailed when the wait failed.
    [[nodiscard]] int16_t Poll();

    // The output that has arrived since the last call, at most kOutputPiece bytes; empty when
    // none is waiting. Never blocks, also when the program, or one it started, holds its
    // output open after its end.
    [[nodiscard]] std::string TakeOutput();
    static constexpr size_t kOutputPiece = size_t{64} * 1024;

    // The exit code of a process that has ended by itself, as Poll found it; nothing while it
    // runs, and for a process ended by Terminate or by a signal.
    [[nodiscard]] std::optional<int> ExitCode() const;

    // The text of a message box that the program shows and waits on, once for each box,
    // after the box has been brought to the front; nothing when there is no new one.
    [[nodiscard]] std::optional<std::string> TakeMessage();
    // How often a wait must end for TakeMessage to find a box soon: on Windows, where nothing
    // signals that another program shows a window; nothing on POSIX, where Wine's launcher
    // reports each box through a wait handle.
    static const std::optional<std::chrono::milliseconds> kLookForMessages;

    // Kills the process and every process it started; the outcome is not examined. Its end
    // then shows in the wait handles as any end does, unless the system cannot end it (on
    // POSIX a program in an uninterruptible wait, on a scratched disc for instance).
    void Terminate();

    // Gives up the handles; afterwards Started() is false. A process that still runs is
    // left to run.
    void Release();

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string startFailure_;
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
