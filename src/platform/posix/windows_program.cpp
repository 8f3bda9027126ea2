// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/windows_program.h"

#include "platform/file_system.h"
#include "platform/posix/program_search.h"

#include <cstdio>

namespace kestrova::platform {

// Recognises a program by its first two bytes, read only after the path has passed as a regular
// file.
bool IsWindowsProgram(const std::string& path) {
    if (!IsRegularFile(path))
        return false;
    const OpenedFile opened = OpenFile(path, "rb");
    if (opened.file == nullptr)
        return false;
    char header[2] = {};
    // A file of one byte or none gives a short count and so is no program.
    const bool read = std::fread(header, 1, sizeof header, opened.file) == sizeof header;
    std::fclose(opened.file);
    return read && header[0] == 'M' && header[1] == 'Z';
}

} // namespace kestrova::platform
