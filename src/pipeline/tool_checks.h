// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <optional>
#include <string>

// What the outside tools themselves cannot take, found before a run starts. Each rule gives
// its problem in plain words, naming the field it comes from, or nothing when there is none;
// the check before a run lists them with its others.
namespace kestrova {

// For a run that indexes, and blocking it: the indexer reads its input as a list of files
// separated by "," that ends at the first "]", so the work folder that the run gives it can
// hold neither. That is the work folder's short form once it exists (on Windows a short name
// may hide the character), else the output folder's short form followed by the title.
[[nodiscard]] std::optional<std::string> IndexerWorkFolderProblem(const std::string& OutputFolder,
                                                                  const std::string& Title,
                                                                  PathStyle style);

// For a run that demultiplexes, and blocking it: ProjectX's settings file is missing, which
// the run would make, but the jar's folder takes no new file. Tells how to mend it.
[[nodiscard]] std::optional<std::string> ProjectXSettingsProblem(const std::string& ProjectXPath,
                                                                 PathStyle style);

// For a run that writes the job list, which may go on past it: the configuration file exists
// but holds neither a crop nor a resize placeholder, so the title's crop and size are lost.
[[nodiscard]] std::optional<std::string>
ConfigurationPlaceholderProblem(const std::string& VirtualDubConfiguration);

} // namespace kestrova
