#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestrova::testing {

// True where file permissions cannot keep this process out: root on POSIX, and Windows,
// where POSIX permission bits do not map onto access rights.
inline bool PermissionsAreIgnored() {
#ifdef _WIN32
    return true;
#else
    return ::geteuid() == 0;
#endif
}

} // namespace kestrova::testing
