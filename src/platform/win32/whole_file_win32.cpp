// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/whole_file.h"

#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "platform/win32/last_error.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace kestrova::WholeFile {
namespace {

using platform::win32::FromLastError;
using platform::win32::Utf8;
using platform::win32::Wide;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    bool Close() {
        if (!Valid())
            return true;
        return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, text.data(), chunk, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

// Creates a new file beside target under a name of its own.
HANDLE CreateBeside(const std::string& target, std::wstring& name) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = Wide(TemporaryName(target, ::GetCurrentProcessId(), attempt));
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// A process that has ended but whose handles are still open elsewhere counts as gone; one
// that may not be opened, as there.
bool ProcessRuns(uint64_t id) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}

// The owner that this process gives the files it makes (the user, or for an administrator
// perhaps the administrators' group), and the user: a file owned by either is the user's own.
bool OwnedByUser(const std::wstring& name) {
    DWORD needed = 0;
    ::GetFileSecurityW(name.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<unsigned char> descriptor(needed);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (needed == 0 ||
        !::GetFileSecurityW(name.c_str(), OWNER_SECURITY_INFORMATION, descriptor.data(), needed,
                            &needed) ||
        !::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr)
        return false;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const auto tokenSid = [token](TOKEN_INFORMATION_CLASS kind) {
        DWORD size = 0;
        ::GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<unsigned char> information(size);
        if (size == 0 || !::GetTokenInformation(token, kind, information.data(), size, &size))
            information.clear();
        return information;
    };
    const std::vector<unsigned char> user = tokenSid(TokenUser);
    const std::vector<unsigned char> defaultOwner = tokenSid(TokenOwner);
    ::CloseHandle(token);
    return (!user.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) ||
           (!defaultOwner.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner));
}

// Untouched for kLeftoverAge by the system's clock, which stamped it.
bool LongUntouched(const FILETIME& written) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto steps = [](const FILETIME& time) {
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    constexpr uint64_t kStepsPerSecond = 10'000'000; // of 100 ns
    const uint64_t age =
        static_cast<uint64_t>(std::chrono::seconds(kLeftoverAge).count()) * kStepsPerSecond;
    return steps(now) > steps(written) && steps(now) - steps(written) >= age;
}

// Writes over the file itself, for a folder where no new file can be made: a kill in the
// middle leaves the file cut, which is still better than a store that never happens.
void WriteInPlace(const std::wstring& target, const std::string& path, std::string_view text) {
    Handle file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid() && ::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw failures::PathFileAccess(path);
    bool written = file.Valid() && WriteAll(file.Get(), text) && ::SetEndOfFile(file.Get());
    const DWORD error = ::GetLastError();
    written = file.Close() && written;
    if (!written)
        throw FromLastError(error, path);
}

} // namespace

std::optional<std::string> Read(const std::string& path) {
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(file.Get(), &size))
        return std::nullopt;
    if (!platform::MemoryHolds(static_cast<uint64_t>(size.QuadPart)))
        throw failures::OutOfMemory();
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(buffer, got);
    }
}

void Replace(const std::string& path, std::string_view text) {
    const std::wstring target = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw failures::PathFileAccess(path);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw failures::PermissionDenied(path);
    std::wstring temporary;
    Handle file(CreateBeside(path, temporary));
    if (!file.Valid()) {
        // A folder that takes no new file may still hold a file that may be written.
        const DWORD error = ::GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED)
            return WriteInPlace(target, path, text);
        throw FromLastError(error, path);
    }
    // The data reaches the disc before the new file takes the name: without that, a power
    // cut soon after can leave an empty file under the name.
    bool written = WriteAll(file.Get(), text) && ::FlushFileBuffers(file.Get());
    written = file.Close() && written;
    // Replacing by a move keeps a crash from leaving half a file behind; the old file's
    // attributes go over to the new one.
    if (written && exists)
        ::SetFileAttributesW(temporary.c_str(), attributes);
    if (!written || !::MoveFileExW(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        throw FromLastError(error, path);
    }
}

void RemoveLeftovers(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    const std::string base = separator == std::string::npos ? path : path.substr(separator + 1);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(path + ".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf8(found.cFileName);
        const std::wstring file = Wide(folder + name);
        const std::optional<uint64_t> maker = TemporaryMaker(name, base, MAXDWORD);
        const bool plainFile = (found.dwFileAttributes &
                                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        // A file still being written is open without sharing, so the delete itself refuses it.
        if (maker && plainFile && LongUntouched(found.ftLastWriteTime) && OwnedByUser(file) &&
            !ProcessRuns(*maker))
            ::DeleteFileW(file.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace kestrova::WholeFile
