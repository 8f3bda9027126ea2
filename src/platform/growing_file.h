// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrova::platform {

// A file that an outside tool may still be writing, opened for one look at where it stands:
// its size and bytes from any place in it. Opening never waits (a pipe or a device named like
// the file is no file) and shares the file with its writer, and nothing raises a Failure.
// One implementation per platform stands beside this header; CMake picks it.
class GrowingFile {
public:
    // Open() is false when path names no regular file that can be read.
    explicit GrowingFile(const std::string& path);
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    bool Open() const { return handle_ != nullptr; }
    // The size now; nothing when the file is not open or cannot tell.
    [[nodiscard]] std::optional<uint64_t> Size() const;
    // Up to length bytes from offset on, fewer at the end of the file; empty past it or when
    // the read fails.
    [[nodiscard]] std::string ReadAt(uint64_t offset, size_t length) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// The size of the regular file at path, looked at without waiting; nothing when there is none.
[[nodiscard]] std::optional<uint64_t> GrowingFileSize(const std::string& path);

} // namespace kestrova::platform
