// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/wide_text.h"
#include "tools/utf8_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace kestrova::ui::win32 {
namespace {

// Opens the built program's file as data, without starting it, and checks its version strings,
// icon and manifest. The absolute path made here serves the version calls and the loader alike;
// VersionText then looks up single strings in the block the test has loaded.
const std::wstring kProgram =
    std::filesystem::absolute(testing::Utf8Path(KESTROVA_PROGRAM)).wstring();

std::string VersionText(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // A name missing from this one string table gives an empty text, so the test's comparison
    // fails instead of reading through a null pointer.
    if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return platform::win32::Utf8(static_cast<const wchar_t*>(value));
}

TEST(ProgramTest, KestrovaExeCarriesItsVersionIconAndManifest) {
    const DWORD size = ::GetFileVersionInfoSizeW(kProgram.c_str(), nullptr);
    ASSERT_NE(size, 0u) << "no version resource";
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(kProgram.c_str(), 0, size, block.data()));
    EXPECT_EQ(VersionText(block, L"ProductName"), "Kestrova");
    EXPECT_EQ(VersionText(block, L"OriginalFilename"), "kestrova.exe");

    // Loaded as a data file, the program runs none of its code, yet FindResourceW can search it.
    HMODULE program = ::LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(::FindResourceW(program, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr)
        << "the icon the shell shows for the program";
    EXPECT_NE(::FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
    ::FreeLibrary(program);
}

} // namespace
} // namespace kestrova::ui::win32
