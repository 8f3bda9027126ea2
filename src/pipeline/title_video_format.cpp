#include "pipeline/title_video_format.h"

#include "pipeline/vob_listing.h"

#include <regex>

namespace kestrova {
namespace {

bool IsMenuFile(const std::string& name) {
    static const std::regex menu(R"(VTS_[0-9][0-9]_0\.VOB)", std::regex::icase);
    return std::regex_match(name, menu);
}

} // namespace

std::vector<std::string> TitleVobPaths(const std::string& vobFolder,
                                       const std::vector<std::string>& vobFiles) {
    std::vector<std::string> paths;
    if (!vobFiles.empty()) {
        for (const std::string& name : vobFiles)
            paths.push_back(vobFolder + name);
        return paths;
    }
    for (const std::string& name : VobFileNamesIn(vobFolder))
        if (!IsMenuFile(name))
            paths.push_back(vobFolder + name);
    return paths;
}

std::optional<VideoFormat> TitleVideoFormat(const std::string& vobFolder,
                                            const std::vector<std::string>& vobFiles) {
    const std::vector<std::string> paths = TitleVobPaths(vobFolder, vobFiles);
    if (paths.empty())
        return std::nullopt;
    return ReadVideoFormat(paths.front());
}

} // namespace kestrova
