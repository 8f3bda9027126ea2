// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/growing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::platform {

// Reads a file through one descriptor, opened by the constructor and held until destruction. If
// the path cannot be opened or is no regular file, handle_ stays empty; Size then gives nothing
// and ReadAt an empty string. Both ask the system anew at each call, so bytes appended in the
// meantime are seen.
struct GrowingFile::Handle {
    int fd;
};

GrowingFile::GrowingFile(const std::string& path) {
    // Non-blocking, so that a pipe at path is not waited for; it is then refused as no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    handle_ = std::make_unique<Handle>(Handle{fd});
}

GrowingFile::~GrowingFile() {
    if (handle_)
        ::close(handle_->fd);
}

std::optional<uint64_t> GrowingFile::Size() const {
    struct stat info {};
    if (!handle_ || ::fstat(handle_->fd, &info) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

std::string GrowingFile::ReadAt(uint64_t offset, size_t length) const {
    std::string bytes(length, '\0');
    size_t filled = 0;
    while (handle_ && filled < length) {
        const ssize_t got = ::pread(handle_->fd, bytes.data() + filled, length - filled,
                                    static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    // Near the end fewer bytes arrive: with 10 asked for and 4 present, the string shrinks to 4.
    bytes.resize(filled);
    return bytes;
}

std::optional<uint64_t> GrowingFileSize(const std::string& path) {
    // The temporary closes its descriptor when the statement ends.
    return GrowingFile(path).Size();
}

} // namespace kestrova::platform
