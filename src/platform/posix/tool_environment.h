// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// The environment in which the POSIX process start runs a tool (see process.h).
namespace kestrova::platform {

// Kestrova's own environment, entries "NAME=value", with a locale whose character set is
// UTF-8: Kestrova's texts are UTF-8, and a tool reads its arguments, Wine converts the
// launcher's and Java its file names in the character set of the locale, where under "C"
// every letter beyond ASCII is garbled and a 0x80 byte ends the line. When the locale that
// environment selects (LC_ALL, else LC_CTYPE, else LANG) is not UTF-8, LC_ALL names the same
// language in UTF-8 when the system has it, else C.UTF-8.
[[nodiscard]] std::vector<std::string> ToolEnvironment(char** environment);

// ToolEnvironment(environment) as exec takes it: an array of entries ended by a null pointer.
class ToolEnvironmentBlock {
public:
    explicit ToolEnvironmentBlock(char** environment);
    ToolEnvironmentBlock(const ToolEnvironmentBlock&) = delete;
    ToolEnvironmentBlock& operator=(const ToolEnvironmentBlock&) = delete;

    char* const* Get() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

} // namespace kestrova::platform
