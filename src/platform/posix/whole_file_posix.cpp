// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/whole_file.h"

#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "support/error_info.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kestrova::WholeFile {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A link is followed to the file it names, also to one that is not there yet (a set of
// dotfiles links the settings file before its first store), so that the link stays a link
// and the file it names is the one written. Nothing, with errno set, for a loop of links.
std::optional<std::string> FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string named(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1,
                          '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length < 0 || static_cast<size_t>(length) >= named.size())
            return std::nullopt;
        named.resize(static_cast<size_t>(length));
        // A relative link is taken from the folder that holds it.
        const size_t slash = current.rfind('/');
        if (named.starts_with('/') || slash == std::string::npos)
            current = std::move(named);
        else
            current.replace(slash + 1, std::string::npos, named);
    }
    errno = ELOOP;
    return std::nullopt;
}

// Opens a new file beside target under a name of its own; the permissions of new files
// follow the user's file-creation mask. The file is locked for as long as it is open, which
// tells the sweep of leftovers that it is being written, also to a copy of Kestrova that
// cannot see this process (another PID namespace, another machine on a network home). A
// file system without locks leaves it unlocked, which the sweep takes as in use.
int CreateBeside(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = TemporaryName(target, static_cast<uint64_t>(::getpid()), attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            (void)::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The highest process id that this system hands out.
uint64_t LastProcessId() {
    uint64_t limit = 0;
    if (std::FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
        if (std::fscanf(file, "%" SCNu64, &limit) != 1)
            limit = 0;
        std::fclose(file);
    }
    constexpr auto kLargestPid = static_cast<uint64_t>(std::numeric_limits<pid_t>::max());
    return limit > 1 ? std::min(limit - 1, kLargestPid) : kLargestPid;
}

// Also a process of another user, which may not be signalled, counts as there.
bool ProcessExists(uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// A leftover is taken only when it is provably one: a regular file of this user's, older than
// any write lasts, and not locked by a write in progress, whose lock this takes before the
// name goes. The name is checked to still be that very file while the lock is held.
void RemoveIfLeftover(const std::string& name) {
    struct stat seen {};
    if (::lstat(name.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid())
        return;
    const auto written = std::chrono::system_clock::from_time_t(seen.st_mtim.tv_sec);
    if (std::chrono::system_clock::now() - written < kLeftoverAge)
        return;
    Descriptor file(
        ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || opened.st_ino != seen.st_ino ||
        opened.st_dev != seen.st_dev || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat now {};
    if (::lstat(name.c_str(), &now) == 0 && now.st_ino == seen.st_ino && now.st_dev == seen.st_dev)
        ::unlink(name.c_str());
}

// Writes over the file itself, for a folder where no new file can be made: a kill in the
// middle leaves the file cut, which is still better than a store that never happens.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view text) {
    // The name was a regular file a moment ago; what stands there now is not waited for.
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (file.Get() >= 0 && (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)))
        throw failures::PathFileAccess(path);
    const bool written = file.Get() >= 0 && WriteAll(file.Get(), text) &&
                         ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
                         file.Close();
    if (!written)
        throw failures::FromErrno(errno, path);
}

} // namespace

std::optional<std::string> Read(const std::string& path) {
    // Without waiting for a writer, should path name a pipe: only a regular file is read.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (!platform::MemoryHolds(static_cast<uint64_t>(info.st_size)))
        throw failures::OutOfMemory();
    // Read straight into the text; room for one more byte tells a file that grew meanwhile.
    std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(file.Get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    text.resize(filled);
    return text;
}

void Replace(const std::string& path, std::string_view text) {
    const std::optional<std::string> target = FinalTarget(path);
    if (!target)
        throw failures::FromErrno(errno, path);
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw failures::PathFileAccess(path);
    if (exists && ::access(target->c_str(), W_OK) != 0)
        throw failures::FromErrno(errno, path);

    std::string temporary;
    Descriptor file(CreateBeside(*target, temporary));
    if (file.Get() < 0) {
        // A folder that takes no new file may still hold a file that may be written.
        if (exists && (errno == EACCES || errno == EPERM))
            return WriteInPlace(*target, path, text);
        throw failures::FromErrno(errno, path);
    }
    // The data reaches the disc before the new file takes the name: without that, a power
    // cut soon after can leave an empty file under the name on a file system that does not
    // order the two itself. The file stays open, and so locked, until it has its name.
    const bool written =
        WriteAll(file.Get(), text) && (!exists || ::fchmod(file.Get(), old.st_mode & 07777) == 0) &&
        ::fsync(file.Get()) == 0 && ::rename(temporary.c_str(), target->c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw failures::FromErrno(error, path);
    }
    if (!file.Close())
        throw failures::FromErrno(errno, path);
}

void RemoveLeftovers(const std::string& path) {
    const std::optional<std::string> target = FinalTarget(path);
    if (!target)
        return;
    const size_t slash = target->rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target->substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? *target : target->substr(slash + 1);
    struct Closer {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::unique_ptr<DIR, Closer> dir(::opendir(folder.c_str()));
    if (!dir)
        return;
    const uint64_t lastProcess = LastProcessId();
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::optional<uint64_t> maker = TemporaryMaker(entry->d_name, base, lastProcess);
        if (maker && !ProcessExists(*maker))
            RemoveIfLeftover(folder + entry->d_name);
    }
}

} // namespace kestrova::WholeFile
