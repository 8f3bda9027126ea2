// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/title_video_format.h"

#include "pipeline/vob_listing.h"

#include <string_view>

namespace kestrova {
namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A title set's menu: "VTS_nn_0.VOB" in any case, nn two digits.
bool IsMenuFile(std::string_view name) {
    // Each "#" stands for one digit, the rest is compared in upper case. "vts_01_0.vob" matches;
    // "VTS_01_1.VOB" fails at index 7, where the pattern has "0".
    constexpr std::string_view kMenu = "VTS_##_0.VOB";
    if (name.size() != kMenu.size())
        return false;
    // The equal sizes checked above let one index serve both texts.
    for (size_t i = 0; i < name.size(); ++i) {
        const bool matches =
            kMenu[i] == '#' ? name[i] >= '0' && name[i] <= '9' : AsciiUpper(name[i]) == kMenu[i];
        if (!matches)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> TitleVobPaths(const std::string& vobFolder,
                                       const std::vector<std::string>& vobFiles) {
    std::vector<std::string> paths;
    // Chosen files are taken as given, in their order and with no menu filter; only the folder
    // listing below is filtered. Names are appended directly, which is why vobFolder must end in
    // its separator.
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
    // front() on an empty vector is undefined, so this test has to come first.
    if (paths.empty())
        return std::nullopt;
    return ReadVideoFormat(paths.front());
}

} // namespace kestrova
