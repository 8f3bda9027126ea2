#pragma once

#include "support/path_style.h"

#include <string>
#include <vector>

// The operating system's files and folders, as Kestrova needs them. One implementation per
// platform stands beside this header; CMake picks it.
namespace kestrova::platform {

// The path style of this platform.
PathStyle NativePathStyle();

// True when a folder or an ordinary file is at path, neither hidden nor a system entry.
bool FolderOrFileExists(const std::string& path);

// True when path names an existing file that is not a folder and not hidden or system.
// On POSIX a name beginning with "." counts as hidden.
bool IsNormalFile(const std::string& path);

// True when a file (not a folder) exists at path, hidden or not; false for the empty name.
bool FileExists(const std::string& path);

// Creates the folder at path (its last level only). Raises a Failure when that cannot be done.
void CreateFolder(const std::string& path);

// The short form of an existing folder's path, which the outside tools accept wherever they
// accept the long one. On POSIX: the absolute canonical path. Raises a Failure when there is
// no folder at path.
std::string ShortPath(const std::string& folder);

// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

// The names (without folder) of the normal files that match pattern, a folder followed by a
// separator and a wildcard name ("*" and "?"), matched regardless of case; in the order the
// platform lists them. A missing folder lists nothing.
std::vector<std::string> ListFiles(const std::string& pattern);

} // namespace kestrova::platform
