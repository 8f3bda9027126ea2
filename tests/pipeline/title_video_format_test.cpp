// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/title_video_format.h"

#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

constexpr VideoFormat kNtsc{720, 480, {30000, 1001}};

// A VOB folder holding copies of the PAL and the NTSC fixture under the names given.
class TitleVideoFormatTest : public ::testing::Test {
protected:
    void Put(const std::string& name, const char* fixture) {
        fs::copy_file(KESTROVA_VOB_FIXTURE_DIR "/" + std::string(fixture), temp / name);
    }
    void PutPal(const std::string& name) { Put(name, "pal_720x576_25.vob"); }
    void PutNtsc(const std::string& name) { Put(name, "ntsc_720x480_29.97.vob"); }

    std::optional<VideoFormat> Format(const std::vector<std::string>& vobFiles) const {
        return TitleVideoFormat(Folder(), vobFiles);
    }
    std::string Folder() const {
        return temp.Path().string() + Separator(platform::NativePathStyle());
    }

    TempFolder temp;
};

TEST_F(TitleVideoFormatTest, TheFirstChosenFileTells) {
    PutPal("VTS_01_1.VOB");
    PutNtsc("VTS_02_1.VOB");
    EXPECT_EQ(Format({"VTS_02_1.VOB", "VTS_01_1.VOB"}), kNtsc);
    EXPECT_EQ(Format({"VTS_01_1.VOB", "VTS_02_1.VOB"}), kPalFormat);
    // Another file of the folder does not stand in for a first choice that tells nothing.
    EXPECT_EQ(Format({"VTS_03_1.VOB", "VTS_02_1.VOB"}), std::nullopt);
    EXPECT_EQ(Format({"", "VTS_02_1.VOB"}), std::nullopt);
}

TEST_F(TitleVideoFormatTest, WithoutAChoiceTheFirstTitleFileTellsAndMenusAreLeftOut) {
    PutPal("VTS_01_0.VOB");
    PutNtsc("VTS_01_1.VOB");
    PutPal("VIDEO_TS.VOB");
    EXPECT_EQ(Format({}), kNtsc);
}

TEST_F(TitleVideoFormatTest, WithoutAChoiceTheFilesAreTakenInThePickersOrder) {
    if (platform::NativePathStyle() == PathStyle::Windows)
        GTEST_SKIP() << "a POSIX listing's order, and names a Windows file system refuses";
    PutPal("vts_01_0.vob");  // a menu in lower case
    PutPal("VTS_\"1_1.VOB"); // never offered by the picker
    PutNtsc("vts_01_1.vob"); // the first title file by name, regardless of case
    PutPal("VTS_01_2.VOB");
    PutPal("VTS_02_1.VOB");
    EXPECT_EQ(Format({}), kNtsc);
}

// The files the preview reads as the title: the chosen ones in their order, else every file
// of the folder's title sets that the picker offers, menus left out.
TEST_F(TitleVideoFormatTest, TheTitlesFiles) {
    PutPal("VTS_01_0.VOB");
    PutPal("VTS_01_1.VOB");
    PutPal("VTS_01_2.VOB");
    PutPal("VTS_02_0.VOB");
    PutPal("VTS_02_1.VOB");
    PutPal("VIDEO_TS.VOB");
    const std::string folder = Folder();
    EXPECT_EQ(TitleVobPaths(folder, {}),
              (std::vector<std::string>{folder + "VTS_01_1.VOB", folder + "VTS_01_2.VOB",
                                        folder + "VTS_02_1.VOB"}));
    EXPECT_EQ(TitleVobPaths(folder, {"VTS_02_1.VOB", "VTS_01_0.VOB"}),
              (std::vector<std::string>{folder + "VTS_02_1.VOB", folder + "VTS_01_0.VOB"}));
    EXPECT_EQ(TitleVobPaths(folder + "missing" + Separator(platform::NativePathStyle()), {}),
              std::vector<std::string>{});
}

TEST_F(TitleVideoFormatTest, NothingToReadTellsNothing) {
    EXPECT_EQ(Format({}), std::nullopt); // an empty folder
    PutNtsc("VTS_01_0.VOB");
    EXPECT_EQ(Format({}), std::nullopt); // only a menu
    EXPECT_EQ(TitleVideoFormat(Folder() + "missing" + Separator(platform::NativePathStyle()), {}),
              std::nullopt);
}

} // namespace
} // namespace kestrova
