// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Settings files are read and replaced whole, so that a file on disk is always complete.
namespace kestrova::WholeFile {

// The bytes of the regular file at path, or nothing when it cannot be read or is no regular
// file (a pipe or a device is never waited for). Raises the out-of-memory failure for a file
// larger than memory could hold.
std::optional<std::string> Read(const std::string& path);

// Gives the file at path the content text, creating it when missing (but not its folder).
// A link at path is followed, to a file that need not exist yet. The text goes into a new
// file beside the file that then, once its data is on the disc, takes the old one's name and
// permissions, so a crash, a kill, a power cut or a full disk at any moment leaves either the
// old content or the new one. Where the folder takes no new file but the file may be written, the
// text is written into the file itself, which a kill in the middle then leaves cut. A file that
// cannot be written, read-only ones included, stays as it was, and a Failure naming path is
// raised.
void Replace(const std::string& path, std::string_view text);

// Removes the new files that a Replace of path left beside it when it was killed half-way,
// and only what is provably such a file: named exactly as Replace names them
// (temporary_names.h) with a process id that this system hands out and that no process has
// now, a regular file of the user's own, untouched for kLeftoverAge, and not in use (on
// POSIX: its lock can be taken; on Windows: it can be deleted, which a file being written
// refuses). Nothing is reported.
void RemoveLeftovers(const std::string& path);

} // namespace kestrova::WholeFile
