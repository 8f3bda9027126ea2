// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrova::testing {

// A name that the platform hides ("." in front on POSIX), for a file or folder made in name's
// folder; MakeHidden gives the entry made there the platform's hidden mark where it has one.
inline std::string HiddenName(const std::string& name) {
#ifdef _WIN32
    return name;
#else
    return "." + name;
#endif
}

inline void MakeHidden([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
}

} // namespace kestrova::testing
