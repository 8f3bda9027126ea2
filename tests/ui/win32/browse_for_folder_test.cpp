#include "ui/win32/browse_for_folder.h"

#include "com_apartment.h"
#include "common/temp_folder.h"
#include "dialog_driver.h"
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

    testing::ComApartment apartment;
    testing::TempFolder folder;
    const std::string dvd = folder / "VIDEO_TS";
};

TEST_F(BrowseFolderTest, OkReturnsTheInitialFolderThatTheDialogSelected) {
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
    EXPECT_EQ(BrowseFolder(dvd, 0, ""), dvd);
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
