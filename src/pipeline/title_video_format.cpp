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

std::optional<VideoFormat> TitleVideoFormat(const std::string& vobFolder,
                                            const std::vector<std::string>& vobFiles) {
    if (!vobFiles.empty())
        return ReadVideoFormat(vobFolder + vobFiles.front());
    for (const std::string& name : VobFileNamesIn(vobFolder))
        if (!IsMenuFile(name))
            return ReadVideoFormat(vobFolder + name);
    return std::nullopt;
}

} // namespace kestrova
