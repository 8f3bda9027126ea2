#include "platform/whole_file.h"

#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "support/error_info.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <string>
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

// A link is followed, so that it keeps pointing at the settings file it named.
std::optional<std::string> FinalTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// Opens a new file beside target under a name of its own; the permissions of new files
// follow the user's file-creation mask.
int CreateBeside(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target, static_cast<uint64_t>(::getpid()), attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Also a process of another user, which may not be signalled, counts as there.
bool ProcessExists(uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<uint64_t>(pid) != id)
        return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Writes over the file itself, for a folder where no new file can be made: a kill in the
// middle leaves the file cut, which is still better than a store that never happens.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view text) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    const bool written = file.Get() >= 0 && WriteAll(file.Get(), text) &&
                         ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
                         file.Close();
    if (!written)
        throw failures::FromErrno(errno, path);
}

} // namespace

std::optional<std::string> Read(const std::string& path) {
    // Without waiting for a writer, should path name a pipe: only a regular file is read.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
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
    // No fsync: the rename already keeps a killed or crashed program from leaving a broken
    // file, and ordering the data before the rename on power loss is left to the file
    // system (ext4 and btrfs do it for a rename over an existing file). A store makes one
    // write per key, and a sync for each would multiply the time of closing the window.
    bool written =
        WriteAll(file.Get(), text) && (!exists || ::fchmod(file.Get(), old.st_mode & 07777) == 0);
    written = file.Close() && written;
    if (!written || ::rename(temporary.c_str(), target->c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw failures::FromErrno(error, path);
    }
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
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::optional<uint64_t> maker = TemporaryMaker(entry->d_name, base);
        if (!maker || ProcessExists(*maker))
            continue;
        const std::string name = folder + entry->d_name;
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(name.c_str());
    }
}

} // namespace kestrova::WholeFile
