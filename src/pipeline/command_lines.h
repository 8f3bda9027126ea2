// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrova {

// ProjectX's settings file as its command line names it: X.ini beside ProjectX.jar (in the
// current folder when the jar's path has no folder).
[[nodiscard]] std::string ProjectXSettingsFile(const std::string& projectXPath, PathStyle style);

// The demultiplexer's command line: the Java runtime running ProjectX on the chosen VOB files,
// writing into the work folder. Folders are normalised, workFolder has no trailing separator.
[[nodiscard]] std::string
ProjectXCommand(const std::string& javaPath, const std::string& projectXPath,
                const std::string& workFolder, const std::string& vobFolder,
                const std::vector<std::string>& vobFiles, PathStyle style);

// The video stream that the indexer is given, by name without folder: the first of
// ProjectXOut.mpv, ProjectXOut.m2v and ProjectXOut.m1v (MPEG-1 video) for which exists is
// true, else ProjectXOut.m2v.
[[nodiscard]] std::string IndexerInput(const std::function<bool(const std::string&)>& exists);

// The indexer's command line for the video stream of that name in the work folder.
[[nodiscard]] std::string DGIndexCommand(const std::string& dgIndexPath,
                                         const std::string& workFolder,
                                         const std::string& videoStream, PathStyle style);

// The compressor's command line; it runs the job list in its own folder.
[[nodiscard]] std::string VirtualDubCommand(const std::string& virtualDubFolder);

} // namespace kestrova
