// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_system.h"

#include "platform/win32/last_error.h"
#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <io.h>
#include <vector>
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace kestrova::platform {
namespace {

using win32::FromLastError;
using win32::Utf8;
using win32::Wide;

using win32::SystemFunction;

constexpr DWORD kUnseen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD AttributesOf(const std::string& path) {
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(Wide(path).c_str());
}

// Devices answer the plain attribute query as files do ("NUL", "CON", C:\x\COM1); the
// extended one, which wants a file system's entry, fails for them.
DWORD FileAttributesOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        return INVALID_FILE_ATTRIBUTES;
    constexpr DWORD kNoFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    return (data.dwFileAttributes & kNoFile) == 0 ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

} // namespace

PathStyle NativePathStyle() {
    return PathStyle::Windows;
}

bool FolderOrFileExists(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kUnseen) == 0;
}

bool IsNormalFile(const std::string& path) {
    const DWORD attributes = FileAttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kUnseen) == 0;
}

bool FileExists(const std::string& path) {
    return FileAttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (kUnseen | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return std::nullopt;
    // File times count 100 ns steps from 1601; the system clock's epoch is 1970.
    constexpr int64_t kStepsFrom1601To1970 = 116444736000000000;
    const int64_t steps =
        static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime) -
        kStepsFrom1601To1970;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<int64_t, std::ratio<1, 10000000>>(steps)));
}

uint64_t FileLength(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        throw FromLastError(::GetLastError(), path);
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool MemoryHolds(uint64_t bytes) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return true; // unknown: the allocation itself decides
    return bytes < status.ullTotalPhys;
}

// Windows' opens do not wait for a pipe's other end; a device or a pipe is told by the type
// of the handle that the open gave, or, where the open failed, by the attributes: something
// is there, but no file system's file (a folder, or a device that cannot be opened so, as
// the console of a program without one). Never inherited ("N"): a tool started meanwhile, or
// a console host that Wine starts for it and that outlives it a moment, would hold it open.
OpenedFile OpenFile(const std::string& path, const char* mode) {
    std::FILE* file = ::_wfopen(Wide(path).c_str(), (Wide(mode) + L"N").c_str());
    if (file == nullptr) {
        const int error = errno;
        const bool noFile = AttributesOf(path) != INVALID_FILE_ATTRIBUTES &&
                            FileAttributesOf(path) == INVALID_FILE_ATTRIBUTES;
        return {nullptr, noFile, noFile ? 0 : error};
    }
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(file);
        return {nullptr, true, 0};
    }
    return {file, false, 0};
}

// ReadFile takes a 32-bit count.
constexpr size_t kLargestRead = size_t{1} << 30;

size_t ReadFileAt(const std::string& path, uint64_t offset, std::span<unsigned char> into) {
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    size_t got = 0;
    if (offset <= static_cast<uint64_t>(INT64_MAX) &&
        ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
        while (got < into.size()) {
            const size_t left = into.size() - got;
            const DWORD wanted = static_cast<DWORD>(left < kLargestRead ? left : kLargestRead);
            DWORD read = 0;
            if (!::ReadFile(file, into.data() + got, wanted, &read, nullptr) || read == 0)
                break;
            got += read;
        }
    }
    ::CloseHandle(file);
    return got;
}

std::string FromSystemText(std::string_view bytes) {
    return win32::Utf8FromAnsi(bytes);
}
std::optional<std::string> ToSystemText(std::string_view text) {
    return win32::Ansi(text);
}

void CreateFolder(const std::string& path) {
    if (path.empty())
        throw failures::BadFileName(path);
    if (!::CreateDirectoryW(Wide(path).c_str(), nullptr))
        throw FromLastError(::GetLastError(), path);
}

std::string PathForTools(const std::string& folder) {
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw failures::PathNotFound(folder);
    const std::wstring wide = Wide(folder);
    const DWORD size = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        throw FromLastError(::GetLastError(), folder);
    std::wstring shortPath(size, L'\0');
    const DWORD written = ::GetShortPathNameW(wide.c_str(), shortPath.data(), size);
    if (written == 0 || written >= size)
        throw FromLastError(::GetLastError(), folder);
    shortPath.resize(written);
    // Names are joined to the work folder with a separator of their own, and a closing "\"
    // before a quote would escape it on the tools' command lines; only a drive root keeps it.
    while (shortPath.size() > 3 && shortPath.back() == L'\\')
        shortPath.pop_back();
    return Utf8(shortPath);
}

std::string ProgramFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return ".";
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return Utf8(buffer.substr(0, buffer.rfind(L'\\')));
}

namespace {

// The folder opened for adding files: refused for a read-only medium or share, whatever the
// folder's own rights say.
bool OpensForNewFiles(const std::wstring& folder) {
    const HANDLE opened = ::CreateFileW(
        folder.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(opened);
    return true;
}

// Whether the folder's security lets this process add files. Wine grants the open above in a
// folder whose POSIX permissions refuse new files, but reads its security from them.
bool RightsAllowNewFiles(const std::wstring& folder) {
    constexpr SECURITY_INFORMATION kParts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    ::GetFileSecurityW(folder.c_str(), kParts, nullptr, 0, &size);
    std::vector<BYTE> security(size);
    if (size == 0 || !::GetFileSecurityW(folder.c_str(), kParts, security.data(), size, &size))
        return true; // a file system without security: the open alone decides
    HANDLE process = nullptr;
    HANDLE token = nullptr;
    bool allowed = false;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process) &&
        ::DuplicateToken(process, SecurityIdentification, &token)) {
        GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                                FILE_ALL_ACCESS};
        PRIVILEGE_SET privileges{};
        DWORD privilegesSize = sizeof privileges;
        DWORD granted = 0;
        BOOL accessible = FALSE;
        allowed = ::AccessCheck(security.data(), token, FILE_ADD_FILE, &mapping, &privileges,
                                &privilegesSize, &granted, &accessible) &&
                  accessible;
    }
    if (token != nullptr)
        ::CloseHandle(token);
    if (process != nullptr)
        ::CloseHandle(process);
    return allowed;
}

} // namespace

// Asked of the system, without making a file there to see: the program's folder is asked at
// every start.
bool FolderTakesNewFiles(const std::string& folder) {
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    const std::wstring path = Wide(folder);
    return OpensForNewFiles(path) && RightsAllowNewFiles(path);
}

std::string UserSettingsFolder() {
    PWSTR roaming = nullptr;
    const bool known = SUCCEEDED(SystemFunction<decltype(::SHGetKnownFolderPath)>(
        L"shell32.dll", "SHGetKnownFolderPath")(FOLDERID_RoamingAppData, 0, nullptr, &roaming));
    std::string folder = known ? Utf8(roaming) + "\\Kestrova" : std::string();
    SystemFunction<decltype(::CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree")(roaming);
    return folder;
}

bool MakeFolders(const std::string& path) {
    const int made = SystemFunction<decltype(::SHCreateDirectoryExW)>(
        L"shell32.dll", "SHCreateDirectoryExW")(nullptr, Wide(path).c_str(), nullptr);
    return made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS;
}

std::vector<std::string> ListFiles(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(Wide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((found.dwFileAttributes & (kUnseen | FILE_ATTRIBUTE_DIRECTORY)) == 0)
            names.push_back(Utf8(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

} // namespace kestrova::platform
