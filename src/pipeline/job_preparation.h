// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/path_style.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A folder field as the run uses it: ending in the separator (an empty field becomes the
// separator alone).
[[nodiscard]] std::string NormalisedFolder(std::string folder, PathStyle style);

// The title's folder before it exists: the normalised output folder followed by the title.
[[nodiscard]] std::string LongWorkFolder(const std::string& normalisedOutputFolder,
                                         const std::string& title);

// Creates the work folder unless a folder or an ordinary file is already at its path.
// Raises a Failure when the folder cannot be created.
void CreateWorkFolderWhenMissing(const std::string& workFolder);

// Creates ProjectX's settings file empty when there is no file at its path: ProjectX stops
// without a word when its settings file is missing, takes an empty one as its defaults and
// keeps the user's own settings there once they are changed in its window. Failures go
// through the writer's error protocol.
void CreateProjectXSettingsWhenMissing(const std::string& settingsFile);

// The names of the chosen VOB files, split at every ";" (empty pieces included); an empty
// selection gives none.
[[nodiscard]] std::vector<std::string> VOBFiles(std::string_view selection);

} // namespace kestrova
