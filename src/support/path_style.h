// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace kestrova {

// How paths are written: Windows paths use "\" and may start with a drive ("C:\"); POSIX
// paths use "/" and have no drive. Path builders take the style as a value so that both
// forms can be checked on any machine.
enum class PathStyle { Windows, Posix };

constexpr char Separator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

} // namespace kestrova
