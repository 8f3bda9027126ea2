// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"

#include "common/permissions.h"
#include "common/special_files.h"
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

// The store goes through the link, but the file behind it has to change. Replacing the link itself
// would leave the old value in the file and a regular file in the link's place.
TEST(SetIniValue, KeepsPermissionsAndLinks) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // Owner read and write with group read, 0640, so a replacement made with other permissions
    // would be noticed.
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    WriteBytes(file, "[S]\r\na=1\r\n");
    fs::permissions(file, perms);
    fs::create_symlink(file, temp / "link.ini");
    SetIniValue("S", "a", "2", temp / "link.ini");
    EXPECT_TRUE(fs::is_symlink(temp / "link.ini"));
    EXPECT_EQ(ReadBytes(file), "[S]\r\na=2\r\n");
    EXPECT_EQ(fs::status(file).permissions(), perms);
    // Exactly two names may be left: a store that works through a temporary file must not leave it
    // behind.
    EXPECT_EQ(Listing(temp.Path()), (std::vector<std::string>{"link.ini", "settings.ini"}));
}

// A link whose file is not there yet (a set of dotfiles before the first store) gets its file
// made where it points, by the same replace as any other store; the link stays.
TEST(SetIniValue, ALinkToAFileNotYetThereMakesThatFile) {
    const struct {
        const char* name;
        const char* points; // where link.ini points, from the temporary folder
        const char* made;   // the file the store makes there, or nothing when it fails
        int32_t failure;
    } cases[] = {
        {"absolute", "/dotfiles/settings.ini", "dotfiles/settings.ini", 0},
        {"relative", "dotfiles/settings.ini", "dotfiles/settings.ini", 0},
        {"through a second link", "second.ini", "dotfiles/settings.ini", 0},
        {"into a missing folder", "missing/settings.ini", nullptr, 76},
        {"in a loop", "loop.ini", nullptr, 75},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        fs::create_directory(temp.Path() / "dotfiles");
        // An absolute target needs the temporary folder's path in front. A relative one is stored
        // as it is and counts from the folder the link lies in.
        const std::string points = c.points[0] == '/' ? temp.Path().string() + c.points : c.points;
        fs::create_symlink(points, temp.Path() / "link.ini");
        // Both helper links exist in each case but matter only where link.ini points to them. With
        // link.ini on loop.ini the two point at each other, so no file is ever reached.
        fs::create_symlink("dotfiles/settings.ini", temp.Path() / "second.ini");
        fs::create_symlink("link.ini", temp.Path() / "loop.ini");
        try {
            SetIniValue("S", "a", "1", temp / "link.ini");
            // This is reached only when nothing was raised, so a case that expects a failure is
            // caught here.
            EXPECT_EQ(c.failure, 0) << c.name;
        } catch (const Failure& raised) {
            EXPECT_EQ(raised.Info().number, c.failure) << c.name;
            // The message names the path the caller gave, not the target the link leads to.
            EXPECT_TRUE(raised.Info().description.ends_with(": " + temp / "link.ini"))
                << raised.Info().description;
        }
        EXPECT_TRUE(fs::is_symlink(temp.Path() / "link.ini")) << c.name;
        if (c.made != nullptr) {
            EXPECT_EQ(ReadBytes(temp / c.made), "[S]\r\na=1\r\n") << c.name;
            EXPECT_EQ(Lookup(temp / "link.ini", "S", "a"), "1") << c.name;
            // The new file stands alone in the target's folder, with nothing left over from the
            // replace.
            EXPECT_EQ(Listing(temp.Path() / "dotfiles"), std::vector<std::string>{"settings.ini"})
                << c.name;
        } else {
            EXPECT_EQ(Listing(temp.Path() / "dotfiles"), std::vector<std::string>{}) << c.name;
        }
    }
}

TEST(SetIniValue, NewFileFollowsTheFileCreationMask) {
    TempFolder temp;
    // The mask holds for the whole process, so the earlier one is kept and put back right after
    // the store.
    const mode_t mask = ::umask(027);
    SetIniValue("S", "a", "1", temp / "settings.ini");
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((temp / "settings.ini").c_str(), &info), 0);
    // A new file asks for 0666, and the mask 027 takes away group write and all rights of others,
    // which leaves 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SetIniValue, ReadOnlyAndUnreadableFilesStayAsTheyWere) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string file = (folder / "settings.ini").string();
        // Without write permission the value cannot be stored; without read permission the other
        // lines could not be kept. Both must fail before the file is touched.
        for (const fs::perms perms : {fs::perms::owner_read, fs::perms::owner_write}) {
            // The file of the round before is read-only by now and could not be written again, but
            // removing it needs only the folder's permission.
            fs::remove(file);
            WriteBytes(file, "[S]\r\na=1\r\n");
            fs::permissions(file, perms);
            try {
                SetIniValue("S", "a", "2", file);
                ADD_FAILURE() << "written with permissions " << static_cast<int>(perms);
            } catch (const Failure& raised) {
                EXPECT_EQ(raised.Info().description, "Permission denied: " + file);
            }
            // The write-only file has to be made readable before its bytes can be compared.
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
        // The second store shortens a value of 100 characters to 5. Writing in place must also cut
        // the file, or the old tail would stay behind the new text.
        const std::string longer = "[S]\r\na=1\r\n[T]\r\nb=" + std::string(100, 'x') + "\r\n";
        WriteBytes(file, longer);
        // Without write permission on the folder no file can be created or renamed in it, so
        // replacing the file is ruled out.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        SetIniValue("S", "a", "2", file);
        SetIniValue("T", "b", "short", file);
        // The folder becomes writable again so that its contents can be removed afterwards.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(file), "[S]\r\na=2\r\n[T]\r\nb=short\r\n");
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"settings.ini"});
    });
}

// A pipe, a socket or a device named as the settings file holds no key and takes none, at
// once: neither is waited on.
TEST(SetIniValue, SomethingInPlaceOfTheFileIsRefusedAtOnce) {
    TempFolder temp;
    // Opening a pipe with nobody at its other end normally blocks, so the limit is set before the
    // first name is touched and lasts for the whole loop.
    const testing::WaitLimit limit(20);
    for (const std::string& name : testing::NoRegularFiles(temp.Path())) {
        // Reading treats such a thing like a missing key, while storing raises a failure.
        EXPECT_EQ(Lookup(name, "S", "a"), std::nullopt) << name;
        try {
            SetIniValue("S", "a", "2", name);
            ADD_FAILURE() << name << " was written";
        } catch (const Failure& raised) {
            EXPECT_EQ(raised.Info().description, "Path/File access error: " + name);
        }
    }
}

// A file that cannot be opened reads like one without the key: the lookup gives no value instead
// of raising a failure, as a store would.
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
