// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

// Checks on the processes a test started, for tests of the process layer and its users. One
// implementation per platform stands beside this header; CMake picks it.
namespace kestrova::testing {

using ProcessId = std::int64_t;

// True when this process has no child processes left: on POSIX none at all, running or
// ended, so no zombie either; on Windows none running. Looks without reaping anything.
bool NoChildProcesses();

// True when no process, not even an ended one that is not yet reaped or whose handles are
// still open, has the id pid.
bool ProcessGone(ProcessId pid);

// Ends the process with the id pid at once, if it still runs; the outcome is not examined.
void Kill(ProcessId pid);

// True when the process with the id pid has ended within the given time; on POSIX it is
// reaped when it is this process's child, and an orphan that waits to be reaped has ended.
bool GoneWithin(ProcessId pid, std::chrono::milliseconds limit);

// The highest process id the system hands out.
ProcessId LastProcessId();

// An id within the system's range that no process has now, near the top of the range, which
// the system reaches last: far above the small ids that Wine hands out again and again, and
// above those of the tests that run beside this one.
ProcessId GoneProcessId();

// How long after a process has ended and been released its id may still be taken: none on
// POSIX, where releasing is reaping; on Windows the system may keep it a moment (Wine does
// for about half a second).
extern const std::chrono::milliseconds kReleasedIdLinger;

// Waits up to the given time for NoChildProcesses(); for children that end in the background.
inline bool NoChildProcessesWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!NoChildProcesses()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True when a process that has ended and been released is gone, allowing for
// kReleasedIdLinger.
inline bool ReleasedProcessGone(ProcessId pid) {
    const auto deadline = std::chrono::steady_clock::now() + kReleasedIdLinger;
    while (!ProcessGone(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The content of a file that another process writes whole, once it exists; nothing when it
// has not appeared within the given time. Under Wine a file that has just been renamed into
// place cannot be opened for a moment, and the open is tried again.
inline std::optional<std::string> FileWithin(const std::string& path,
                                             std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (std::filesystem::exists(path)) {
            std::ifstream in(path, std::ios::binary);
            if (in.is_open())
                return std::string(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The process id that a probe wrote to file ("pid FILE"), once it is there; 0 when it has
// not appeared within 5 s. The probe renames the whole file into place, but under Wine the
// file may be seen a moment before it can be read, and then reads as nothing.
inline ProcessId ProcessIdIn(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const auto text = FileWithin(file, std::chrono::milliseconds(100));
        if (text && !text->empty())
            return std::stoll(*text);
        if (std::chrono::steady_clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace kestrova::testing
