// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/tool_checks.h"

#include "pipeline/command_lines.h"
#include "pipeline/configuration_patch.h"
#include "pipeline/job_preparation.h"
#include "platform/file_system.h"
#include "services/text_file.h"
#include "support/error_info.h"
#include "support/get_file_name.h"

namespace kestrova {
namespace {

// The short form of the folder at path when there is one, else path as it stands.
std::string ShortFormWhereItExists(const std::string& path) {
    // Only a Failure is swallowed; the path then comes back unchanged, as it does when nothing
    // exists there.
    try {
        if (platform::FolderOrFileExists(path))
            return platform::PathForTools(path);
    } catch (const Failure&) {
        // Not a folder, or one that cannot be looked at: the run meets that itself.
    }
    return path;
}

// The first of the indexer's list characters that text holds.
std::optional<char> ListCharacter(const std::string& text) {
    const size_t at = text.find_first_of(",]");
    if (at == std::string::npos)
        return std::nullopt;
    return text[at];
}

// For "Title" and "," this gives: The Title holds ',', which DGIndex cannot take in the name of
// its input file.
std::string Holds(const char* field, char character, const char* why) {
    return std::string("The ") + field + " holds '" + character + "', which " + why;
}

} // namespace

std::optional<std::string> IndexerWorkFolderProblem(const std::string& OutputFolder,
                                                    const std::string& Title, PathStyle style) {
    constexpr const char* kWhy = "DGIndex cannot take in the name of its input file";
    const std::string outputFolder = NormalisedFolder(OutputFolder, style);
    const std::string work = LongWorkFolder(outputFolder, Title);
    std::string parent;
    // Stands for a work folder that does not exist yet: it has no short form, so the title is
    // judged as typed.
    std::string own = Title;
    // The existing folder is judged by its short form, split at the last separator so that the
    // message can name the right field. If "C:\Out\A,B" has the short form "C:\OUT\A_B~1", parent
    // is "C:\OUT" and own is "A_B~1", and no problem is found.
    if (platform::FolderOrFileExists(work)) {
        const std::string shortWork = ShortFormWhereItExists(work);
        const size_t last = shortWork.find_last_of(Separator(style));
        parent = last == std::string::npos ? std::string() : shortWork.substr(0, last);
        // Without a separator the whole text is the folder's own name and parent stays empty.
        own = last == std::string::npos ? shortWork : shortWork.substr(last + 1);
    } else {
        parent = ShortFormWhereItExists(outputFolder);
    }
    // The title is looked at first, so when both parts hold a list character only the title is
    // named.
    if (const auto character = ListCharacter(own))
        return Holds("Title", *character, kWhy);
    if (const auto character = ListCharacter(parent))
        return Holds("Output Folder", *character, kWhy);
    return std::nullopt;
}

std::optional<std::string> ProjectXSettingsProblem(const std::string& ProjectXPath,
                                                   PathStyle style) {
    const std::string settings = ProjectXSettingsFile(ProjectXPath, style);
    if (platform::FileExists(settings))
        return std::nullopt;
    const std::string named = Utilities::GetFileName(ProjectXPath, true, true, false, false, style);
    // An empty folder part means the current folder, which needs a name before it can be looked
    // at.
    const std::string folder = named.empty() ? std::string(".") : named;
    // A folder that does not exist is no problem of this rule, and whether it takes new files is
    // asked only once it is known to exist.
    if (!platform::FolderOrFileExists(folder) || platform::FolderTakesNewFiles(folder))
        return std::nullopt;
    return "ProjectX.jar Full File Name: ProjectX needs its settings file beside ProjectX.jar, "
           "and that folder takes no new file: create an empty " +
           settings + " there, or keep ProjectX.jar in a folder of your own";
}

std::optional<std::string>
ConfigurationPlaceholderProblem(const std::string& VirtualDubConfiguration) {
    // The order matters: the file is read only after the path is known to be non-empty and to name
    // a normal file. A missing configuration therefore gives no problem here.
    if (VirtualDubConfiguration.empty() || !platform::IsNormalFile(VirtualDubConfiguration) ||
        HoldsPlaceholder(ReadFile(VirtualDubConfiguration)))
        return std::nullopt;
    return "the VirtualDub configuration holds no crop or resize placeholder: crop and size will "
           "not be applied";
}

} // namespace kestrova
