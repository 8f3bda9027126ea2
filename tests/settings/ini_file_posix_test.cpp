#include "settings/ini_file.h"

#include "common/permissions.h"
#include "common/temp_folder.h"
#include "settings_files.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// What POSIX files add: permissions, links and the file-creation mask.
namespace kestrova {
namespace {

using IniFile::SetIniValue;
using testing::Listing;
using testing::Lookup;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

TEST(SetIniValue, KeepsPermissionsAndLinks) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    WriteBytes(file, "[S]\r\na=1\r\n");
    fs::permissions(file, perms);
    fs::create_symlink(file, temp / "link.ini");
    SetIniValue("S", "a", "2", temp / "link.ini");
    EXPECT_TRUE(fs::is_symlink(temp / "link.ini"));
    EXPECT_EQ(ReadBytes(file), "[S]\r\na=2\r\n");
    EXPECT_EQ(fs::status(file).permissions(), perms);
    EXPECT_EQ(Listing(temp.Path()), (std::vector<std::string>{"link.ini", "settings.ini"}));
}

TEST(SetIniValue, NewFileFollowsTheFileCreationMask) {
    TempFolder temp;
    const mode_t mask = ::umask(027);
    SetIniValue("S", "a", "1", temp / "settings.ini");
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((temp / "settings.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SetIniValue, ReadOnlyAndUnreadableFilesStayAsTheyWere) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string file = (folder / "settings.ini").string();
        for (const fs::perms perms : {fs::perms::owner_read, fs::perms::owner_write}) {
            fs::remove(file);
            WriteBytes(file, "[S]\r\na=1\r\n");
            fs::permissions(file, perms);
            try {
                SetIniValue("S", "a", "2", file);
                ADD_FAILURE() << "written with permissions " << static_cast<int>(perms);
            } catch (const Failure& raised) {
                EXPECT_EQ(raised.Info().description, "Permission denied: " + file);
            }
            fs::permissions(file, fs::perms::owner_read);
            EXPECT_EQ(ReadBytes(file), "[S]\r\na=1\r\n");
            EXPECT_EQ(Listing(folder), std::vector<std::string>{"settings.ini"});
        }
    });
}

TEST(SetIniValue, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string file = (folder / "settings.ini").string();
        const std::string longer = "[S]\r\na=1\r\n[T]\r\nb=" + std::string(100, 'x') + "\r\n";
        WriteBytes(file, longer);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        SetIniValue("S", "a", "2", file);
        SetIniValue("T", "b", "short", file);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(file), "[S]\r\na=2\r\n[T]\r\nb=short\r\n");
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"settings.ini"});
    });
}

TEST(GetIniValue, UnreadableFileHoldsNoKey) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string locked = (folder / "locked.ini").string();
        WriteBytes(locked, "[S]\r\nk=1\r\n");
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(Lookup(locked, "S", "k"), std::nullopt);
    });
}

} // namespace
} // namespace kestrova
