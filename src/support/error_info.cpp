// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/error_info.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kestrova {

// Builds the failures that carry a number and text for the error box. Code that knows what went
// wrong calls one of the named makers, while code that holds an errno value calls FromErrno, which
// picks the nearest. Makers that take a path go through WithPath, which ends the description with
// that path. Each maker returns its Failure, and the throw is left to the caller.
Failure::Failure(ErrorInfo info) : info_(std::move(info)) {}

// The braces fill ErrorInfo by position, so its fields and this list must keep the same order.
Failure::Failure(int32_t number, std::string description)
    : info_{number, std::move(description), "Kestrova", "", 0} {}

namespace failures {
namespace {
Failure WithPath(int32_t number, const char* description, const std::string& path) {
    // An empty path leaves the description alone, without a trailing ": ".
    if (path.empty())
        return Failure(number, description);
    return Failure(number, std::string(description) + ": " + path);
}
} // namespace

Failure Overflow() {
    return Failure(6, "Overflow");
}
Failure OutOfMemory() {
    return Failure(7, "Out of memory");
}
Failure DivisionByZero() {
    return Failure(11, "Division by zero");
}
Failure BadFileName(const std::string& path) {
    return WithPath(52, "Bad file name or number", path);
}
Failure FileNotFound(const std::string& path) {
    return WithPath(53, "File not found", path);
}
Failure FileAlreadyExists(const std::string& path) {
    return WithPath(58, "File already exists", path);
}
Failure PermissionDenied(const std::string& path) {
    return WithPath(70, "Permission denied", path);
}
Failure PathFileAccess(const std::string& path) {
    return WithPath(75, "Path/File access error", path);
}
Failure PathNotFound(const std::string& path) {
    return WithPath(76, "Path not found", path);
}
Failure InvalidPropertyValue() {
    return Failure(380, "Invalid property value");
}
Failure NotInCodePage(const std::string& where) {
    return WithPath(5, "A character has no exact counterpart in the system's code page", where);
}

Failure FromErrno(int errorNumber, const std::string& path) {
    switch (errorNumber) {
    // ENOENT does not tell a missing file from a missing folder, so both come out as 76, not as
    // FileNotFound's 53.
    case ENOENT:
    case ENOTDIR:
        return PathNotFound(path);
    case EEXIST:
        return FileAlreadyExists(path);
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied(path);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return BadFileName(path);
    default:
        // The temporary string lives until WithPath returns, so its c_str() stays valid for the
        // call.
        return WithPath(
            75,
            (std::string("Path/File access error (") + std::strerror(errorNumber) + ")").c_str(),
            path);
    }
}
} // namespace failures

} // namespace kestrova
