// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// Finding the file a program name stands for, as a shell finds it.
namespace kestrova::platform {

[[nodiscard]] bool IsRegularFile(const std::string& path);
[[nodiscard]] bool IsExecutableFile(const std::string& path);

// The file to run for program, found the way a shell finds it but without running one and
// taking only a file that accept takes: a name with a "/" as it stands, any other in the
// folders of PATH (the system's default list when PATH is not set). Empty when there is none.
[[nodiscard]] std::string ProgramFile(const std::string& program,
                                      bool (*accept)(const std::string&));

} // namespace kestrova::platform
