// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/child_processes.h"

#include <windows.h>

#include <tlhelp32.h>

namespace kestrova::testing {

bool NoChildProcesses() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    const DWORD self = ::GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool none = true;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && none;
         more = ::Process32NextW(snapshot, &entry))
        none = entry.th32ParentProcessID != self;
    ::CloseHandle(snapshot);
    return none;
}

// An ended process stays openable by its id for as long as a handle to it or to one of its
// threads is open.
bool ProcessGone(ProcessId pid) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return true;
    ::CloseHandle(process);
    return false;
}

ProcessId LastProcessId() {
    return MAXDWORD;
}

// Windows' ids fill a DWORD, which a system never uses up; Wine's stay small.
ProcessId GoneProcessId() {
    for (ProcessId pid = 2'000'000'000;; --pid)
        if (ProcessGone(pid))
            return pid;
}

const std::chrono::milliseconds kReleasedIdLinger{2000};

void Kill(ProcessId pid) {
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return;
    ::TerminateProcess(process, 1);
    ::CloseHandle(process);
}

// A process that has ended is signalled; its id may linger while handles to it are open.
bool GoneWithin(ProcessId pid, std::chrono::milliseconds limit) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return true;
    const bool ended =
        ::WaitForSingleObject(process, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

} // namespace kestrova::testing
