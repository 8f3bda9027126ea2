#include "pipeline/title_video_format.h"

#include "platform/file_system.h"

#include <regex>

namespace kestrova {
namespace {

bool IsMenuFile(const std::string& name) {
    static const std::regex menu(R"(VTS_[0-9][0-9]_0\.VOB)", std::regex::icase);
    return std::regex_match(name, menu);
}

// The picker does not offer a name that holds a double quote; such a file is not the title's.
bool IsOffered(const std::string& name) {
    return name.find('"') == std::string::npos;
}

} // namespace

std::optional<VideoFormat> TitleVideoFormat(const std::string& vobFolder,
                                            const std::vector<std::string>& vobFiles) {
    if (!vobFiles.empty())
        return ReadVideoFormat(vobFolder + vobFiles.front());
    for (const std::string& name : platform::ListFiles(vobFolder + "VTS_*.VOB"))
        if (IsOffered(name) && !IsMenuFile(name))
            return ReadVideoFormat(vobFolder + name);
    return std::nullopt;
}

} // namespace kestrova
