#include "settings/ini_file.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::TempFolder;

// What Windows' own profile reader gives for a key of a file our store wrote.
std::string ProfileValue(const std::string& file, const char* section, const char* key) {
    std::vector<char> buffer(1 << 16);
    const DWORD length = ::GetPrivateProfileStringA(section, key, "(absent)", buffer.data(),
                                                    static_cast<DWORD>(buffer.size()),
                                                    file.c_str());
    return std::string(buffer.data(), length);
}

TEST(IniProfileWin32, WindowsReadsWhatTheStoreWrote) {
    const std::string values[] = {
        "plain",
        " blank in front",
        "blank behind ",
        "  both  ",
        "\"quoted\"",
        "'single'",
        "\"open only",
        "a=b=c",
        ";not a comment",
        "[not a section]",
        "#&# empty #&#",
        "C:\\Program Files\\VirtualDub\\",
        std::string(300, 'x'),
        std::string(5000, 'y'),
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (size_t i = 0; i < std::size(values); ++i)
        IniFile::SetIniValue("MainForm", "key" + std::to_string(i), values[i], file);
    IniFile::SetIniValue("MainForm", "empty", "", file);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ProfileValue(file, "MainForm", ("KEY" + std::to_string(i)).c_str()), values[i])
            << i;
    EXPECT_EQ(ProfileValue(file, "mainform", "empty"), "#&# Empty #&#");
    EXPECT_EQ(ProfileValue(file, "MainForm", "missing"), "(absent)");
}

} // namespace
} // namespace kestrova
