// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/byte_source.h"

#include "platform/file_system.h"
#include "support/error_info.h"

#include <algorithm>

namespace kestrova::video {
namespace {

// A length of 0 stands for a file that cannot be measured, so the constructor goes on with the
// others.
uint64_t LengthOrNone(const std::string& path) {
    if (!platform::IsNormalFile(path))
        return 0;
    try {
        return platform::FileLength(path);
    } catch (const Failure&) {
        return 0;
    }
}

} // namespace

TitleFiles::TitleFiles(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        const uint64_t length = LengthOrNone(path);
        // start is the sum of the lengths before: files of 100 and 50 bytes start at 0 and 100.
        // The path is moved only after its length was taken.
        files_.push_back({std::move(path), size_, length});
        size_ += length;
    }
}

size_t TitleFiles::Read(uint64_t at, std::span<uint8_t> into) {
    size_t got = 0;
    for (const File& file : files_) {
        if (got == into.size())
            break;
        // Recomputed for each file, so a read can cross a border: 40 bytes from 90 take 10 from
        // the first of those files and 30 from the second.
        const uint64_t here = at + got;
        if (file.length == 0 || here < file.start || here >= file.start + file.length)
            continue;
        const uint64_t offset = here - file.start;
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(file.length - offset, into.size() - got));
        const size_t read = platform::ReadFileAt(file.path, offset, into.subspan(got, wanted));
        got += read;
        // Going on after a short read would put the next file's bytes at the wrong position.
        if (read < wanted)
            break;
    }
    return got;
}

} // namespace kestrova::video
