// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/program_search.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

// The folders of PATH, or the system's default list when PATH is not set.
std::string SearchPath() {
    if (const char* path = std::getenv("PATH"))
        return path;
    // With no buffer, confstr returns the size it needs, the ending NUL included, or 0 when the
    // system has no value.
    std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty())
        return fallback;
    ::confstr(_CS_PATH, fallback.data(), fallback.size());
    // The counted NUL goes, or it would end up inside the last folder's name.
    fallback.pop_back();
    return fallback;
}

} // namespace

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
    // A folder can pass X_OK too, so the regular file test has to hold as well.
    return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

std::string ProgramFile(const std::string& program, bool (*accept)(const std::string&)) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return accept(program) ? program : std::string();
    const std::string search = SearchPath();
    size_t start = 0;
    for (;;) {
        // After the last colon find gives npos, which min turns into the end of the text.
        const size_t end = std::min(search.find(':', start), search.size());
        // An empty entry means the current folder: ":/bin" tries "." and then "/bin", and an empty
        // PATH tries "." alone.
        const std::string folder = end == start ? "." : search.substr(start, end - start);
        std::string candidate = folder;
        candidate += '/';
        candidate += program;
        if (accept(candidate))
            return candidate;
        if (end == search.size())
            return {};
        start = end + 1;
    }
}

} // namespace kestrova::platform
