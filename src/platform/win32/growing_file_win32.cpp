// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/growing_file.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace kestrova::platform {

// Reads a file that another program may still be writing. The constructor opens it once, and Size
// and ReadAt then ask that same handle, so growth shows from one call to the next. An open that
// fails leaves handle_ empty, which Size answers with nothing and ReadAt with an empty string.
struct GrowingFile::Handle {
    HANDLE file;
};

GrowingFile::GrowingFile(const std::string& path) {
    // Shared for writing and deleting: the tool that writes the file keeps it open meanwhile.
    const HANDLE file = ::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return;
    }
    handle_ = std::make_unique<Handle>(Handle{file});
}

GrowingFile::~GrowingFile() {
    if (handle_)
        ::CloseHandle(handle_->file);
}

std::optional<uint64_t> GrowingFile::Size() const {
    LARGE_INTEGER size{};
    if (!handle_ || !::GetFileSizeEx(handle_->file, &size))
        return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
}

std::string GrowingFile::ReadAt(uint64_t offset, size_t length) const {
    std::string bytes(length, '\0');
    size_t filled = 0;
    while (handle_ && filled < length) {
        // The position travels with each read, so no file pointer has to be set first. Offset
        // 0x100000005 is split into Offset 5 and OffsetHigh 1.
        OVERLAPPED at{};
        const uint64_t from = offset + filled;
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const DWORD wanted =
            static_cast<DWORD>(length - filled < (1u << 30) ? length - filled : (1u << 30));
        DWORD got = 0;
        // At the file's present end the read fails or gives 0 bytes; what came before is kept.
        if (!::ReadFile(handle_->file, bytes.data() + filled, wanted, &got, &at) || got == 0)
            break;
        filled += got;
    }
    // Cuts off the zero bytes that no read filled: 100 asked for with 40 there gives 40.
    bytes.resize(filled);
    return bytes;
}

std::optional<uint64_t> GrowingFileSize(const std::string& path) {
    return GrowingFile(path).Size();
}

} // namespace kestrova::platform
