// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/native_path.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace kestrova::testing {

// Names at which something stands that is no regular file, and which a reader that took it
// for one would wait on for ever or read without end: on POSIX a pipe and a socket made in
// folder, and devices; on Windows devices, which answer to their names in every folder.
inline std::vector<std::string> NoRegularFiles(const std::filesystem::path& folder) {
#ifdef _WIN32
    return {"NUL", In(folder.string(), "NUL"), "CON", In(folder.string(), "COM1")};
#else
    const std::string pipe = (folder / "pipe.ini").string();
    ::mkfifo(pipe.c_str(), 0600);
    // A socket's address holds only about a hundred bytes, less than a test's folder may take:
    // it is bound by its own name, from inside the folder.
    const std::string name = "socket.ini";
    const std::string socket = (folder / name).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    std::filesystem::current_path(previous);
    ::close(listener); // the socket's file stays
    if (bound != 0)
        throw std::runtime_error("no socket file could be made at " + socket);
    return {pipe, socket, "/dev/zero", "/dev/null"};
#endif
}

// Ends the test program when the scope lasts longer than its limit, so that a call that waits
// for ever (an open of a pipe without its other end) fails the test at once rather than at the
// test run's time limit. Windows' opens never wait for a pipe, so there it only marks the scope.
class WaitLimit {
public:
    explicit WaitLimit(unsigned seconds) {
#ifdef _WIN32
        (void)seconds;
#else
        ::alarm(seconds);
#endif
    }
    ~WaitLimit() {
#ifndef _WIN32
        ::alarm(0);
#endif
    }
    WaitLimit(const WaitLimit&) = delete;
    WaitLimit& operator=(const WaitLimit&) = delete;
};

// Makes path a file of that many bytes that takes no room on disk (all of them zero); false
// when the file system cannot hold it.
inline bool MakeSparseFile(const std::string& path, uint64_t bytes) {
#ifdef _WIN32
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(bytes);
    const bool made = ::SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    return made;
#else
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool made = file >= 0 && ::ftruncate(file, static_cast<off_t>(bytes)) == 0;
    if (file >= 0)
        ::close(file);
    return made;
#endif
}

} // namespace kestrova::testing
