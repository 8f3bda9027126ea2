// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_system.h"

#include "support/error_info.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

// Wraps the POSIX calls for files and folders: it tests, measures, opens, reads, creates and lists
// them, and finds the folders of the program and its user. Most tests go through StatOf, which
// follows symbolic links; some add IsHidden and so treat a dot name as absent. Nothing is
// remembered between calls, so an answer holds only for its own moment and a later open can still
// fail. FileLength, CreateFolder and PathForTools throw on failure, while the others report it in
// what they return.
std::string LastComponent(const std::string& path) {
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return {};
    // Searching back from the last character that is no slash ignores trailing slashes: "/a/b//"
    // has end 3 and start 3, which gives "b".
    size_t start = path.rfind('/', end);
    start = start == std::string::npos ? 0 : start + 1;
    return path.substr(start, end - start + 1);
}

// Only the last component counts, so a visible file inside a dot folder is not hidden.
bool IsHidden(const std::string& path) {
    const std::string name = LastComponent(path);
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

bool StatOf(const std::string& path, struct stat& info) {
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

} // namespace

PathStyle NativePathStyle() {
    return PathStyle::Posix;
}

bool FolderOrFileExists(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) &&
           !IsHidden(path);
}

bool IsNormalFile(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode) && !IsHidden(path);
}

// Unlike IsNormalFile, this also finds a file with a dot name.
bool FileExists(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path) {
    struct stat info {};
    if (!StatOf(path, info) || !S_ISREG(info.st_mode) || IsHidden(path))
        return std::nullopt;
    // from_time_t knows whole seconds only, so the nanoseconds are added separately and cut to the
    // clock's own tick.
    return std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

// The type is not checked: a folder gives whatever size stat reports for it.
uint64_t FileLength(const std::string& path) {
    struct stat info {};
    if (!StatOf(path, info))
        throw failures::FromErrno(errno, path);
    return static_cast<uint64_t>(info.st_size);
}

bool MemoryHolds(uint64_t bytes) {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return true; // unknown: the allocation itself decides
    // Dividing bytes avoids the overflow that pages times pageSize could have. With 1000 pages of
    // 4096 bytes, 4095999 gives 999 and fits, while 4096000 gives 1000 and does not.
    return bytes / static_cast<uint64_t>(pageSize) < static_cast<uint64_t>(pages);
}

// The type is checked on the open descriptor, so the file examined is the one later used. Mode "w"
// therefore opens without O_TRUNC, and the file is emptied only once fstat has shown it to be
// regular. O_NONBLOCK keeps the open from waiting for the other end of a pipe.
OpenedFile OpenFile(const std::string& path, const char* mode) {
    const std::string_view how = mode;
    // Never the controlling terminal of a Kestrova started without one, should a terminal stand
    // in place of the file.
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                      (how.starts_with('r') ? O_RDONLY : O_WRONLY | O_CREAT) |
                      (how.starts_with('a') ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // A pipe without a reader, a socket and a device without its hardware answer a write
        // open that may not wait with ENXIO, a folder with EISDIR; no regular file does.
        const int error = errno;
        return {nullptr, error == ENXIO || error == EISDIR, error};
    }
    const auto refused = [fd](bool noRegularFile) {
        // errno is saved before close can overwrite it; for a wrong type no call has failed, so
        // the error is 0.
        const int error = noRegularFile ? 0 : errno;
        ::close(fd);
        return OpenedFile{nullptr, noRegularFile, error};
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refused(false);
    if (!S_ISREG(info.st_mode))
        return refused(true);
    // Waiting is harmless on a regular file, and stdio expects a descriptor that waits.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (how.starts_with('w') && ::ftruncate(fd, 0) != 0))
        return refused(false);
    // On success the stream owns fd and fclose will close it; on failure fd is still open and
    // refused closes it.
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr)
        return refused(false);
    return {file, false, 0};
}

// Returns the number of bytes read. A short count means the end of the file or an error, without
// telling which.
size_t ReadFileAt(const std::string& path, uint64_t offset, std::span<unsigned char> into) {
    // A larger offset would not survive the cast to off_t below.
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    size_t got = 0;
    // pread may deliver less than asked: if 6 of 10 bytes arrive, the next round asks for 4 at
    // offset + 6.
    while (got < into.size()) {
        const ssize_t read = ::pread(descriptor, into.data() + got, into.size() - got,
                                     static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += static_cast<size_t>(read);
    }
    ::close(descriptor);
    return got;
}

std::string FromSystemText(std::string_view bytes) {
    return std::string(bytes);
}
// Text passes unchanged in both directions, so the optional always holds a value here.
std::optional<std::string> ToSystemText(std::string_view text) {
    return std::string(text);
}

// Makes the last component only, and throws if the path already exists, where MakeFolders would
// carry on.
void CreateFolder(const std::string& path) {
    if (path.empty())
        throw failures::BadFileName(path);
    if (::mkdir(path.c_str(), 0777) != 0)
        throw failures::FromErrno(errno, path);
}

std::string PathForTools(const std::string& folder) {
    struct stat info {};
    if (!StatOf(folder, info) || !S_ISDIR(info.st_mode))
        throw failures::PathNotFound(folder);
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        throw failures::FromErrno(errno, folder);
    return resolved.get();
}

std::string ProgramFolder() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return ".";
    // readlink writes no terminator; its return value alone says where the path ends.
    buffer.resize(static_cast<size_t>(length));
    const size_t slash = buffer.rfind('/');
    // For a program directly under the root the slash itself is the folder: "/prog" gives "/", not
    // an empty string.
    return slash == 0 ? "/" : buffer.substr(0, slash);
}

// Adding an entry to a folder takes both write and search permission.
bool FolderTakesNewFiles(const std::string& folder) {
    struct stat info {};
    return StatOf(folder, info) && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserSettingsFolder() {
    std::string base;
    if (const char* configuration = std::getenv("XDG_CONFIG_HOME");
        configuration != nullptr && configuration[0] == '/') {
        base = configuration;
    } else {
        // A relative HOME would put the settings wherever the program was started.
        const char* home = std::getenv("HOME");
        // The user database is asked only when HOME is missing or relative.
        const passwd* user = home != nullptr && home[0] == '/' ? nullptr : ::getpwuid(::getuid());
        if (user != nullptr)
            home = user->pw_dir;
        if (home == nullptr || home[0] != '/')
            return {};
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // Trailing slashes are gone by now, except for a lone root, which is dropped here: "/" gives
    // "/kestrova", not "//kestrova".
    return (base == "/" ? "" : base) + "/kestrova";
}

bool MakeFolders(const std::string& path) {
    if (path.empty())
        return false;
    size_t slash = 0;
    do {
        // Starting one past the last slash skips the leading one: "/a/b" makes "/a", then finds no
        // further slash and makes the whole path.
        slash = path.find('/', slash + 1);
        // Settings are the user's own business: the folders are made for the user alone.
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    } while (slash != std::string::npos);
    struct stat info {};
    // EEXIST is also the answer when a plain file has the name, so the end result is checked.
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

// Returns bare names without their folder. Wildcards work in the last component only; an
// unreadable folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& pattern) {
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string wildcard = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<std::string> names;
    struct Closer {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::unique_ptr<DIR, Closer> dir(::opendir(folder.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name[0] == '.')
            continue;
        // FNM_NOESCAPE makes a backslash in the pattern an ordinary character.
        if (::fnmatch(wildcard.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) != 0)
            continue;
        if (IsNormalFile(folder + name))
            names.push_back(name);
    }
    // A POSIX listing has no order of its own. By name, regardless of case as the names were
    // matched, the files of a title come in their numbering.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // toupper is undefined for negative values, which a plain char above 127 can be.
        const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
        const bool less =
            std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                         [&](char x, char y) { return upper(x) < upper(y); });
        const bool greater =
            std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                         [&](char x, char y) { return upper(x) < upper(y); });
        // Names that differ only in case fall back to byte order, "A.x" before "a.x", so the
        // result does not depend on the order readdir gave.
        return less || (!greater && a < b);
    });
    return names;
}

} // namespace kestrova::platform
