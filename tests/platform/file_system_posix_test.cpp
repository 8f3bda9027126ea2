// SPDX-License-Identifier: GPL-2.0-or-later
// Where POSIX keeps a user's settings, and the folders made for them.

#include "platform/file_system.h"

#include "common/permissions.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Sets an environment variable for the life of a test, or removes it for nothing.
class ScopedVariable {
public:
    // Keeps the old value as a copy, because the pointer from getenv may no longer be valid once
    // the variable is changed.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    // Puts the old value back; a variable that was not set before is removed again rather than
    // left empty.
    ~ScopedVariable() { Set(old_); }
    // A copy would restore the variable a second time, perhaps after another test had set it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileSystemPosix, TheUsersSettingsFolderFollowsTheBaseDirectoryRules) {
    const std::optional<std::string> unset;
    const struct {
        const char* name;
        std::optional<std::string> configuration;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"configuration home", "/cfg", "/home/u", "/cfg/kestrova"},
        {"with a closing slash", "/cfg/", "/home/u", "/cfg/kestrova"},
        {"unset", unset, "/home/u", "/home/u/.config/kestrova"},
        {"empty", "", "/home/u", "/home/u/.config/kestrova"},
        {"relative, which counts as unset", "cfg", "/home/u", "/home/u/.config/kestrova"},
        {"the root", "/", "/home/u", "/kestrova"},
    };
    // Both variables are set anew in each round and restored at its end, so no row sees the values
    // of another.
    for (const auto& c : cases) {
        const ScopedVariable configuration("XDG_CONFIG_HOME", c.configuration);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserSettingsFolder(), c.folder) << c.name;
    }
    // Without HOME, or with one that is no absolute path, which would put the settings
    // wherever the program was started, the home folder the system keeps for the user.
    const passwd* user = ::getpwuid(::getuid());
    // getpwuid gives null for a user id without an entry, and the next line reads the entry.
    ASSERT_NE(user, nullptr);
    // Copied into a string at once, since a later getpwuid call may overwrite the entry it
    // returned.
    const std::string kept = std::string(user->pw_dir) + "/.config/kestrova";
    // Stays removed for the whole loop below, so that the home folder alone decides.
    const ScopedVariable configuration("XDG_CONFIG_HOME", unset);
    for (const std::optional<std::string>& value :
         {unset, std::optional<std::string>(""), std::optional<std::string>("home/u"),
          std::optional<std::string>(".")}) {
        const ScopedVariable home("HOME", value);
        EXPECT_EQ(UserSettingsFolder(), kept) << value.value_or("unset");
    }
}

TEST(FileSystemPosix, MakeFoldersMakesEveryMissingLevelForTheUserAlone) {
    TempFolder temp;
    const std::string nested = temp / "a/b/c";
    ASSERT_TRUE(MakeFolders(nested));
    EXPECT_TRUE(MakeFolders(nested)); // already there
    for (const std::string& level : {temp / "a", temp / "a/b", nested}) {
        struct stat info {};
        ASSERT_EQ(::stat(level.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: 0700 is everything for the
        // owner and nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
    testing::WriteBytes(temp / "file", "");
    // A plain file fails both as a parent on the way and as the last level itself; an existing
    // path counts only if it is a folder.
    EXPECT_FALSE(MakeFolders(temp / "file/d"));
    EXPECT_FALSE(MakeFolders(temp / "file"));
}

TEST(FileSystemPosix, AFolderTakesNewFilesWhenItsPermissionsAllow) {
    TempFolder temp;
    testing::WriteBytes(temp / "file", "");
    EXPECT_TRUE(FolderTakesNewFiles(temp.Path().string()));
    EXPECT_FALSE(FolderTakesNewFiles(temp / "missing"));
    EXPECT_FALSE(FolderTakesNewFiles(temp / "file"));
    // Permission bits do not hold back root, so these checks have meaning only where the bits are
    // enforced.
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        // Without write permission the folder can still be listed and entered, but neither a file
        // nor a subfolder can be made in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(FolderTakesNewFiles(folder.string()));
        EXPECT_FALSE(MakeFolders((folder / "sub").string()));
        // Restores full access so that the folder can be used and cleaned up after the check.
        fs::permissions(folder, fs::perms::owner_all);
    });
}

} // namespace
} // namespace kestrova::platform
