// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The operating system's files and folders, as Kestrova needs them. One implementation per
// platform stands beside this header; CMake picks it.
namespace kestrova::platform {

// The path style of this platform.
PathStyle NativePathStyle();

// True when a folder or an ordinary file is at path, neither hidden nor a system entry.
bool FolderOrFileExists(const std::string& path);

// True when path names an existing regular file that is not hidden or system. On POSIX a
// name beginning with "." counts as hidden.
bool IsNormalFile(const std::string& path);

// True when a file exists at path, hidden or not; false for the empty name. Only regular
// files count: a folder, a pipe, a device or a socket is no file.
bool FileExists(const std::string& path);

// True when a folder exists at path, hidden or not; false for the empty name.
[[nodiscard]] bool FolderExists(const std::string& path);

// When the normal file (see IsNormalFile) at path was last written, as its file system keeps
// it; nothing when there is no such file.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point>
LastWriteTime(const std::string& path);

// The size in bytes of the file at path. Raises a Failure when there is none.
uint64_t FileLength(const std::string& path);

// True when the machine's memory could hold that many bytes at once: fewer than it has. For a
// whole file read into memory, which a file larger than that would only end in a crash.
[[nodiscard]] bool MemoryHolds(uint64_t bytes);

// What OpenFile opened: a regular file, or null when there was none to open. Then either the
// name stands for something that is no regular file (a folder, a pipe, a device, a socket),
// or error holds the errno of the open that failed.
struct OpenedFile {
    std::FILE* file = nullptr; // the caller's, to close with fclose
    bool noRegularFile = false;
    int error = 0;
};

// Opens the regular file at path with a C stdio mode ("rb", "wb", "ab"). The open never waits
// (for a pipe's other end, a device) and takes the type from the open file itself, so that a
// check made earlier on the name cannot be outrun by a swap; "wb" empties nothing but a
// regular file. No program that Kestrova starts inherits it.
[[nodiscard]] OpenedFile OpenFile(const std::string& path, const char* mode);

// Reads bytes of the file at path from offset on into the whole of into, or as many as the
// file holds from there; 0 when it has none there or cannot be read. The file is open only
// for the call and shared with every other reader and writer. Never raises a Failure.
[[nodiscard]] size_t ReadFileAt(const std::string& path, uint64_t offset,
                                std::span<unsigned char> into);

// Files and command lines hold 8-bit text in the system's code page; inside Kestrova texts
// are UTF-8. These convert at that boundary (on POSIX, where the system's text is UTF-8,
// bytes pass unchanged). A text with a character that the code page cannot carry exactly
// has no system text: nothing, never a look-alike in its place.
std::string FromSystemText(std::string_view bytes);
[[nodiscard]] std::optional<std::string> ToSystemText(std::string_view text);

// Creates the folder at path (its last level only). Raises a Failure when that cannot be done.
void CreateFolder(const std::string& path);

// The path by which the outside tools are given an existing folder. On Windows its short
// form, which holds no blank and which the tools accept wherever they accept the long one; on
// POSIX, where a path is passed as it stands, its absolute path with every link resolved
// (realpath). Raises a Failure when there is no folder at path.
std::string PathForTools(const std::string& folder);

// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

// True when this process may make a new file in the existing folder at path.
[[nodiscard]] bool FolderTakesNewFiles(const std::string& folder);

// The folder for Kestrova's settings of the user who runs it, which may not exist yet: on
// POSIX $XDG_CONFIG_HOME/kestrova, or ~/.config/kestrova when that variable is unset, empty
// or not an absolute path, the home folder being HOME when that is an absolute path, else the
// one the system keeps for the user; on Windows Kestrova in the user's roaming
// application-data folder. Empty when the system tells no such folder.
[[nodiscard]] std::string UserSettingsFolder();

// Creates the folder at path and every missing folder above it, on POSIX for the user alone;
// true when the folder exists afterwards. Nothing is reported.
[[nodiscard]] bool MakeFolders(const std::string& path);

// The names (without folder) of the normal files that match pattern, a folder followed by a
// separator and a wildcard name ("*" and "?"), matched regardless of case; in the order the
// platform lists them (on POSIX, which has none, by name regardless of case). A missing
// folder lists nothing.
std::vector<std::string> ListFiles(const std::string& pattern);

} // namespace kestrova::platform
