#pragma once

#include "support/path_style.h"

#include <string>
#include <vector>

namespace kestrova {

// The demultiplexer's command line: the Java runtime running ProjectX on the chosen VOB files,
// writing into the work folder. Folders are normalised, workFolder has no trailing separator.
[[nodiscard]] std::string
ProjectXCommand(const std::string& javaPath, const std::string& projectXPath,
                const std::string& workFolder, const std::string& vobFolder,
                const std::vector<std::string>& vobFiles, PathStyle style);

// The indexer's command line for ProjectXOut.mpv (mpv true) or ProjectXOut.m2v.
[[nodiscard]] std::string DGIndexCommand(const std::string& dgIndexPath,
                                         const std::string& workFolder, bool mpv, PathStyle style);

// The compressor's command line; it runs the job list in its own folder.
[[nodiscard]] std::string VirtualDubCommand(const std::string& virtualDubFolder);

} // namespace kestrova
