// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/vob_listing.h"

#include "pipeline/job_preparation.h"
#include "platform/file_system.h"

#include <algorithm>

namespace kestrova {

std::vector<std::string> VobFileNames(const std::string& folder) {
    return VobFileNamesIn(folder + Separator(platform::NativePathStyle()));
}

std::vector<std::string> VobFileNamesIn(const std::string& normalisedFolder) {
    std::vector<std::string> names = platform::ListFiles(normalisedFolder + "VTS_*.VOB");
    // A double quote cannot stand in a Windows file name; on POSIX it can, and inside the
    // demultiplexer's command line it would end the argument and let the rest of the name
    // pass as arguments of its own. Such a file is not offered.
    std::erase_if(names, [](const std::string& name) { return name.find('"') != name.npos; });
    return names;
}

std::string RestoredVobSelection(const std::string& folder, const std::string& selection) {
    const std::vector<std::string> offered = VobFileNames(folder);
    for (const std::string& name : VOBFiles(selection))
        if (std::find(offered.begin(), offered.end(), name) == offered.end())
            return {};
    return selection;
}

std::string VobSelection(const std::vector<std::string>& tickedNames) {
    std::string selection;
    for (const std::string& name : tickedNames) {
        if (!selection.empty())
            selection += ';';
        selection += name;
    }
    return selection;
}

} // namespace kestrova
