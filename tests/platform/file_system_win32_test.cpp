#include "platform/file_system.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kestrova::platform {
namespace {

using testing::TempFolder;

TEST(FileSystemWin32, TheShortFormOfALongNameWithBlanksOpensTheSameFolder) {
    TempFolder temp;
    const std::string folder = temp / "A folder with a rather long name";
    CreateFolder(folder);
    const std::string shortForm = PathForTools(folder);
    EXPECT_EQ(shortForm.find(' '), std::string::npos) << shortForm;
    EXPECT_NE(shortForm, folder);
    testing::WriteBytes(folder + "\\probe.txt", "x");
    EXPECT_TRUE(IsNormalFile(shortForm + "\\probe.txt"));
    EXPECT_NE(shortForm.back(), '\\');
}

TEST(FileSystemWin32, HiddenAndSystemFilesAreNotSeen) {
    TempFolder temp;
    const std::string pattern = temp / "VTS_*.VOB";
    const std::pair<const char*, DWORD> files[] = {
        {"VTS_01_1.VOB", FILE_ATTRIBUTE_NORMAL},
        {"VTS_01_2.VOB", FILE_ATTRIBUTE_HIDDEN},
        {"VTS_01_3.VOB", FILE_ATTRIBUTE_SYSTEM},
        {"vts_01_4.vob", FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& [name, attributes] : files) {
        const std::string path = temp / name;
        testing::WriteBytes(path, "");
        ASSERT_TRUE(::SetFileAttributesA(path.c_str(), attributes));
    }
    CreateFolder(temp / "VTS_02_1.VOB"); // a folder is no file either
    EXPECT_EQ(ListFiles(pattern), (std::vector<std::string>{"VTS_01_1.VOB", "vts_01_4.vob"}));
    EXPECT_TRUE(IsNormalFile(temp / "VTS_01_1.VOB"));
    for (const char* unseen : {"VTS_01_2.VOB", "VTS_01_3.VOB"}) {
        EXPECT_FALSE(IsNormalFile(temp / unseen)) << unseen;
        EXPECT_FALSE(FolderOrFileExists(temp / unseen)) << unseen;
        EXPECT_TRUE(FileExists(temp / unseen)) << unseen; // the plain existence test sees it
    }
    for (const auto& [name, attributes] : files)
        ::SetFileAttributesA((temp / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FileSystemWin32, TheUsersSettingsFolderIsKestrovaInTheRoamingApplicationData) {
    const std::string folder = UserSettingsFolder();
    ASSERT_TRUE(folder.ends_with("\\Kestrova")) << folder;
    const std::string roaming = folder.substr(0, folder.size() - 9);
    EXPECT_TRUE(roaming.ends_with("\\AppData\\Roaming")) << folder;
    EXPECT_TRUE(FolderOrFileExists(roaming)) << folder;
}

TEST(FileSystemWin32, AFolderTakesNewFilesWhenOneCanBeMadeThereAndNoneIsLeft) {
    TempFolder temp;
    testing::WriteBytes(temp / "file", "");
    EXPECT_TRUE(FolderTakesNewFiles(temp.Path().string()));
    EXPECT_FALSE(FolderTakesNewFiles(temp / "missing"));
    EXPECT_FALSE(FolderTakesNewFiles(temp / "file"));
    EXPECT_EQ(ListFiles(temp / "*"), std::vector<std::string>{"file"});
}

TEST(FileSystemWin32, MakeFoldersMakesEveryMissingLevel) {
    TempFolder temp;
    const std::string nested = temp / "a\\b\\c";
    EXPECT_TRUE(MakeFolders(nested));
    EXPECT_TRUE(MakeFolders(nested)); // already there
    testing::WriteBytes(temp / "file", "");
    EXPECT_FALSE(MakeFolders(temp / "file\\d"));
    EXPECT_TRUE(FolderTakesNewFiles(nested));
}

} // namespace
} // namespace kestrova::platform
