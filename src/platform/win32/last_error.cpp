// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/last_error.h"

namespace kestrova::platform::win32 {

// Sorts Windows error codes into a few failures that carry the path; the failure is returned, not
// raised, so the throw is left to the caller.
Failure FromLastError(DWORD error, const std::string& path) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return failures::PathNotFound(path);
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return failures::FileAlreadyExists(path);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return failures::PermissionDenied(path);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return failures::BadFileName(path);
    // Codes without a group of their own, ERROR_SUCCESS included, still give a failure.
    default:
        return failures::PathFileAccess(path);
    }
}

} // namespace kestrova::platform::win32
