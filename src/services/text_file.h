// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kestrova {

// What WriteFile writes: nothing (no value), one text, or a list of texts.
using WriteBody = std::variant<std::monostate, std::string, std::vector<std::string>>;

// The whole content of a normal file, bytes unchanged; the empty text for an empty name, a
// missing file, a hidden file or anything that is no regular file (a folder, a pipe, a
// device). Failures go through the error protocol ("MainForm", "ReadFile"), a file larger
// than memory could hold failing with Out of memory; after Abort the result is the empty text.
[[nodiscard]] std::string ReadFile(const std::string& FileName);

// Writes Body to the file, each value followed by CR LF, replacing the file or, with Append,
// adding to its end. The file exists afterwards even when Body holds nothing. A name that
// stands for no regular file (a folder, a pipe, a device) fails at once, written to nothing.
// Failures go through the error protocol ("MainForm", "WriteFile").
void WriteFile(const std::string& FileName, const WriteBody& Body = std::monostate{},
               bool Append = false);

} // namespace kestrova
