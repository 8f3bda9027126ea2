// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_system.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <windows.h>

#include <sddl.h>

namespace kestrova::platform {
namespace {

using testing::TempFolder;

// What Windows makes of the text when no one asks it to be exact: the ANSI code page's
// look-alike or its default character where the page has no such character.
std::string PlainAnsi(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    std::string ansi(wide.size() * 2, '\0');
    ansi.resize(static_cast<size_t>(
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                              static_cast<int>(ansi.size()), nullptr, nullptr)));
    return ansi;
}

// Only a character that the code page holds as itself is converted; one that Windows would
// give as a look-alike (its "best fit") or as the default character leaves the whole text
// without a system form, so that no tool and no 8-bit file gets another name than the user's.
TEST(FileSystemWin32, TheSystemTextCarriesACharacterOnlyAsItself) {
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the cases are those of code page 1252, the system's is " << ::GetACP();
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> system; // nothing: refused
        std::string plain;                 // what the conversion without care gives
    } cases[] = {
        {"ASCII", "C:\\Film\\Title 1", "C:\\Film\\Title 1", "C:\\Film\\Title 1"},
        {"the empty text", "", "", ""},
        {"Latin-1 letters", "Caf\xC3\xA9 \xC3\x9C", "Caf\xE9 \xDC", "Caf\xE9 \xDC"},
        {"a page's own character beyond Latin-1", "\xE2\x82\xAC 5", "\x80 5", "\x80 5"},
        {"a question mark, the default character itself", "Why?", "Why?", "Why?"},
        {"a fullwidth quote, best fit a quote",
         "a\xEF\xBC\x82"
         "b",
         std::nullopt, "a\"b"},
        {"fullwidth letters, best fit plain ones", "\xEF\xBC\xA3:\\\xEF\xBC\xA6", std::nullopt,
         "C:\\F"},
        {"a letter with a macron, best fit without", "\xC4\x80", std::nullopt, "A"},
        {"infinity, best fit an eight", "\xE2\x88\x9E", std::nullopt, "8"},
        {"a CJK letter, no mapping at all", "\xE4\xB8\x80", std::nullopt, "?"},
        {"bytes that are no UTF-8",
         "a\xFF"
         "b",
         std::nullopt, "a?b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToSystemText(c.text), c.system) << c.name;
        EXPECT_EQ(PlainAnsi(c.text), c.plain) << c.name << ": the case shows no such mapping";
        if (c.system) {
            EXPECT_EQ(FromSystemText(*c.system), c.text) << c.name;
        }
    }
}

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

// The time of the folder's last change, which a file made and removed there moves on.
FILETIME FolderWriteTime(const std::string& folder) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(::GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data));
    return data.ftLastWriteTime;
}

void SetFolderWriteTime(const std::string& folder, FILETIME time) {
    HANDLE opened = ::CreateFileA(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::SetFileTime(opened, nullptr, nullptr, &time));
    ::CloseHandle(opened);
}

TEST(FileSystemWin32, AFolderTakesNewFilesWhenItsRightsAllowAndIsAskedWithoutMakingOne) {
    TempFolder temp;
    testing::WriteBytes(temp / "file", "");
    const FILETIME past{0, 30000000}; // in 1601, long before anything was written here
    SetFolderWriteTime(temp.Path().string(), past);
    EXPECT_TRUE(FolderTakesNewFiles(temp.Path().string()));
    const FILETIME after = FolderWriteTime(temp.Path().string());
    EXPECT_EQ(::CompareFileTime(&past, &after), 0) << "a file was made in the folder to see";
    EXPECT_FALSE(FolderTakesNewFiles(temp / "missing"));
    EXPECT_FALSE(FolderTakesNewFiles(temp / "file"));
    EXPECT_EQ(ListFiles(temp / "*"), std::vector<std::string>{"file"});

    // Rights that refuse adding files to anyone, and grant everything else.
    const std::string closed = temp / "closed";
    CreateFolder(closed);
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(D;;0x2;;;WD)(A;;GA;;;WD)", SDDL_REVISION_1, &security, nullptr));
    const bool set = ::SetFileSecurityA(closed.c_str(), DACL_SECURITY_INFORMATION, security);
    ::LocalFree(security);
    if (!set)
        GTEST_SKIP() << "this file system keeps no rights";
    EXPECT_FALSE(FolderTakesNewFiles(closed));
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
