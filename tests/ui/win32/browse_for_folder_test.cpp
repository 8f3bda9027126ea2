// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/browse_for_folder.h"

#include "common/temp_folder.h"
#include "dialog_driver.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/window_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrova::BrowseForFolder {
namespace {

using testing::DialogDriver;
using testing::PostClick;

class BrowseFolderTest : public ::testing::Test {
protected:
    BrowseFolderTest() { std::filesystem::create_directory(dvd); }

    testing::TempFolder folder;
    const std::string dvd = folder / "VIDEO_TS";
};

// Gives the folder times a day and more in the past, so that the dialog's own first reading
// of it moves its access time on (Linux's relatime does so, Windows where it keeps access
// times), as it does for a folder the user has not opened since yesterday.
void MakeLongUnread(const std::string& folder) {
    HANDLE handle = ::CreateFileW(platform::win32::Wide(folder).c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << folder;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 3ULL * 24 * 3600 * 10'000'000; // three days of 100 ns
    const FILETIME past{time.LowPart, time.HighPart};
    EXPECT_TRUE(::SetFileTime(handle, &past, &past, &past));
    ::CloseHandle(handle);
}

// The dialog opens on the folder and OK returns it, every time: also a folder whose access
// time the dialog's own reading moves on, which Wine's dialog did not find when it compared
// the folder as parsed before the reading with the folder as listed after it.
TEST_F(BrowseFolderTest, OkReturnsTheInitialFolderThatTheDialogSelected) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        MakeLongUnread(folder.Path().string());
        MakeLongUnread(dvd);
        DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
        ASSERT_EQ(BrowseFolder(dvd, 0, ""), dvd) << "attempt " << attempt;
    }
}

// The main window that owns the dialog takes no input while the dialog is open.
TEST_F(BrowseFolderTest, TheDialogBelongsToItsOwnerWhichWaitsForIt) {
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    HWND ownerSeen = nullptr;
    bool ownerEnabled = true;
    DialogDriver driver([&](HWND dialog) {
        ownerSeen = ::GetWindow(dialog, GW_OWNER);
        ownerEnabled = ::IsWindowEnabled(owner) != FALSE;
        PostClick(dialog, IDCANCEL);
    });
    BrowseFolder(dvd, reinterpret_cast<form::WindowHandle>(owner), "");
    EXPECT_EQ(ownerSeen, owner);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(owner)) << "again once the dialog has closed";
    ::DestroyWindow(owner);
}

TEST_F(BrowseFolderTest, CancelReturnsTheEmptyText) {
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(BrowseFolder(dvd, 0, ""), "");
}

TEST_F(BrowseFolderTest, ShowsATitleOnlyWhenGiven) {
    bool titled = false;
    DialogDriver driver([&](HWND dialog) {
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            titled |= ui::win32::TextOf(child) == "Where are the VOB files?";
        PostClick(dialog, IDCANCEL);
    });
    BrowseFolder(dvd, 0, "Where are the VOB files?");
    EXPECT_TRUE(titled);
}

// Each call sets the initial folder afresh: after an empty one the dialog starts where it
// starts of itself, not at the folder of the call before.
TEST_F(BrowseFolderTest, AnEmptyInitialFolderPreselectsNothing) {
    {
        DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
        ASSERT_EQ(BrowseFolder(dvd, 0, ""), dvd);
    }
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
    EXPECT_NE(BrowseFolder("", 0, ""), dvd);
}

} // namespace
} // namespace kestrova::BrowseForFolder
