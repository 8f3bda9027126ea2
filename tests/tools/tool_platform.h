// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the stand-ins and the process probe need of the platform. Their texts are UTF-8. One
// implementation per platform stands beside this header; CMake picks it.
namespace kestrova::tools {

// The program's own file.
std::filesystem::path OwnFile();

// The program's arguments after its own name, as the C runtime split its command line (on
// Windows by the Microsoft rules, from the ANSI code page), in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// The program's own command line as Windows hands it over (GetCommandLine), in UTF-8;
// nothing on POSIX, where a program gets a list of arguments and no line.
std::optional<std::string> OwnCommandLine();

// 8-bit text that a Windows program reads from a file (in the ANSI code page), in UTF-8; on
// POSIX, where files hold UTF-8, unchanged.
std::string FromFileText(const std::string& text);

// Ends the program at once and abnormally, leaving neither a core file nor a dialog behind.
[[noreturn]] void Crash();

std::int64_t OwnProcessId();

// Starts a child process that waits forever; its process id.
std::int64_t StartHangingChild();

// Standard input and output then carry bytes unchanged, without line-end translation.
void UseBinaryStandardStreams();

} // namespace kestrova::tools
