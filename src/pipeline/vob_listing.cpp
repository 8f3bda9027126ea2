#include "pipeline/vob_listing.h"

#include "platform/file_system.h"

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
