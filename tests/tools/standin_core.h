// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tools/utf8_path.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the stand-ins for the outside tools have in common.
//
// A stand-in is copied by a test into the test's temporary folder and run from there. Every
// call is appended to "<its file>.calls" beside it (format: call_record.h), with the
// arguments as the C runtime split them, and on Windows also to "<its file>.commandlines",
// with the raw command line as the only argument. Before doing its
// work it reads "<its file>.control" beside it when that exists: lines "key=value", of which
// every stand-in knows
//   behaviour=normal   do the work and exit 0 (also when there is no control file)
//   behaviour=hang     wait forever, writing nothing
//   behaviour=crash    die at once by abort(), writing nothing (no core file, no dialog)
//   behaviour=fail     exit with status 1 at once, writing nothing
// and a stand-in may know more keys of its own. Arguments that are not what the real tool
// would be given make it exit with status 2, writing nothing. Its texts, the arguments
// included, are UTF-8.
namespace kestrova::standin {

class StandIn {
public:
    // Records the call and reads the control file; carries out hang, crash and fail.
    StandIn(int argc, char** argv);

    const std::vector<std::string>& Arguments() const { return arguments_; }
    // The raw command line, on Windows only (tool_platform.h).
    const std::optional<std::string>& CommandLine() const { return commandLine_; }
    // The folder that holds the stand-in's file, without a trailing separator.
    const std::string& Folder() const { return folder_; }
    // The value of key in the control file, or fallback when it has none.
    std::string Value(const std::string& key, const std::string& fallback) const;

    // Ends the call with status 2 and why on standard error.
    [[noreturn]] void Refuse(const std::string& why) const;
    // Writes a file whole, replacing it; refuses when it cannot.
    void WriteWhole(const std::filesystem::path& path, const std::string& text) const;

private:
    std::string name_;
    std::string folder_;
    std::vector<std::string> arguments_;
    std::optional<std::string> commandLine_;
    std::vector<std::pair<std::string, std::string>> control_;
};

// The whole content of a file; false when it cannot be read. Paths from texts: Utf8Path.
bool ReadWhole(const std::filesystem::path& path, std::string& text);

// The part of path up to and including its last "/" or "\"; empty when it has neither.
std::string FolderPart(const std::string& path);

} // namespace kestrova::standin
