// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/vob_listing.h"

#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TempFolder;
using testing::WriteBytes;

// Checks which entries of a folder are offered as title files and how chosen names are joined into
// one text. The tests fill temporary folders with empty files, so names and the kind of entry
// decide, not contents. VobFileNames takes a folder with or without a closing separator, while
// VobFileNamesIn relies on the separator being there.
TEST(VobFileNamesTest, OffersTheTitleFilesSortedAsTheFileSystemSpellsThem) {
    TempFolder folder;
    for (const char* name :
         {"VTS_01_2.VOB", "vts_01_1.vob", "VTS_01_0.VOB", "VTS_02_1.VOB", "VIDEO_TS.VOB",
          "VTS_01_1.IFO", "VTS_01_3.VOB.part", ".VTS_01_9.VOB", "VTS_\"x\" --extra.VOB"})
        WriteBytes(folder / name, "");
    // Its name fits a title file, but a folder must not be offered.
    std::filesystem::create_directory(folder / "VTS_01_5.VOB");

    // The order ignores case: vts_01_1.vob stands between VTS_01_0.VOB and VTS_01_2.VOB, where
    // plain byte order would put it last.
    EXPECT_THAT(VobFileNames(folder.Path().string()),
                ElementsAre("VTS_01_0.VOB", "vts_01_1.vob", "VTS_01_2.VOB", "VTS_02_1.VOB"));
}

// The field's text may end in a separator (a drive root always does); the run's normalised
// folder always does, and its pattern adds none.
TEST(VobFileNamesTest, AFolderEndingInASeparatorListsTheSameFiles) {
    TempFolder folder;
    WriteBytes(folder / "VTS_01_1.VOB", "");
    const std::string normalised = folder.Path().string() + Separator(platform::NativePathStyle());
    EXPECT_THAT(VobFileNames(normalised), ElementsAre("VTS_01_1.VOB"));
    EXPECT_THAT(VobFileNamesIn(normalised), ElementsAre("VTS_01_1.VOB"));
    // For a folder /tmp/a the search would look in /tmp for names beginning with "a", not inside
    // the folder.
    EXPECT_THAT(VobFileNamesIn(folder.Path().string()), IsEmpty())
        << "the pattern follows the normalised folder directly";
}

TEST(VobFileNamesTest, AFolderWithoutTitleFilesOrNoFolderAtAllListsNothing) {
    TempFolder folder;
    WriteBytes(folder / "VIDEO_TS.IFO", "");
    EXPECT_THAT(VobFileNames(folder.Path().string()), IsEmpty());
    EXPECT_THAT(VobFileNames(folder / "missing"), IsEmpty());
}

TEST(VobSelectionTest, JoinsWithSemicolonsOnlyBetweenNames) {
    EXPECT_EQ(VobSelection({}), "");
    EXPECT_EQ(VobSelection({"VTS_01_1.VOB"}), "VTS_01_1.VOB");
    EXPECT_EQ(VobSelection({"VTS_01_1.VOB", "VTS_01_3.VOB"}), "VTS_01_1.VOB;VTS_01_3.VOB");
}

} // namespace
} // namespace kestrova
