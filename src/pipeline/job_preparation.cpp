// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/job_preparation.h"

#include "platform/file_system.h"
#include "services/text_file.h"

namespace kestrova {

// Brings folder and file names into the form a run works with and creates what has to be on disk
// beforehand. The separator ensured here lets the title be appended directly: "/out" becomes
// "/out/", and the title "Film" then gives "/out/Film". What already exists at a path is left
// untouched.
std::string NormalisedFolder(std::string folder, PathStyle style) {
    if (folder.empty() || folder.back() != Separator(style))
        folder.push_back(Separator(style));
    return folder;
}

std::string LongWorkFolder(const std::string& normalisedOutputFolder, const std::string& title) {
    return normalisedOutputFolder + title;
}

void CreateWorkFolderWhenMissing(const std::string& workFolder) {
    if (!platform::FolderOrFileExists(workFolder))
        platform::CreateFolder(workFolder);
}

void CreateProjectXSettingsWhenMissing(const std::string& settingsFile) {
    if (!platform::FileExists(settingsFile))
        WriteFile(settingsFile);
}

std::vector<std::string> VOBFiles(std::string_view selection) {
    std::vector<std::string> files;
    if (selection.empty())
        return files;
    for (;;) {
        const size_t semicolon = selection.find(';');
        // With no semicolon left, substr takes the whole rest, so the last name is added before
        // the return. "a;;b" gives "a", an empty name and "b".
        files.emplace_back(selection.substr(0, semicolon));
        if (semicolon == std::string_view::npos)
            return files;
        selection.remove_prefix(semicolon + 1);
    }
}

} // namespace kestrova
