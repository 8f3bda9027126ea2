// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/temp_folder.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::bench {

// The job a bench fills the window with, as a user would: a run of the three stand-ins that
// lie in temp, with every file the check before a run looks for, so that Start runs at once
// instead of showing the check's box.
struct FilledJob {
    std::vector<std::pair<const char*, std::string>> texts; // each text box's text
    std::string vobSelection;
};

// java and dgIndex: the stand-ins as installed; VirtualDub.exe is to lie in temp too.
inline FilledJob JobIn(const testing::TempFolder& temp, const std::string& java,
                       const std::string& dgIndex) {
    std::filesystem::create_directories(temp.Path() / "out");
    std::filesystem::create_directories(temp.Path() / "dvd");
    for (const char* file : {"dvd/VTS_01_1.VOB", "ProjectX.jar", "DGDecode.dll", "mpasource.dll"})
        testing::WriteBytes(temp / file, "");
    return {{
                {"txtTitle", "Movie"},
                {"txtVOBFolder", temp / "dvd"},
                {"txtOutputFolder", temp / "out"},
                {"txtJavaPath", java},
                {"txtProjectXPath", temp / "ProjectX.jar"},
                {"txtDGIndexPath", dgIndex},
                {"txtDGDecodePath", temp / "DGDecode.dll"},
                {"txtmpasourcePath", temp / "mpasource.dll"},
                {"txtVirtualDubFolder", temp.Path().string()},
                {"txtVirtualDubConfiguration", ""},
                {"txtStartOffset", "25"},
                {"txtStopOffset", "50"},
                {"txtLeft", "8"},
                {"txtTop", "8"},
                {"txtRight", "8"},
                {"txtBottom", "8"},
                {"txtARInput", "1"},
                {"txtAROutput", "1"},
            },
            "VTS_01_1.VOB"};
}

} // namespace kestrova::bench
