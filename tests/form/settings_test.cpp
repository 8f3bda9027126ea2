// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/temp_folder.h"
#include "form/file_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// "Load ..." and "Save ..." through the window's one file dialog.
class LoadSaveTest : public testing::FormTest {
protected:
    // The title typed here differs from the one in film.ini, so each test can tell whether a load
    // took place. The cancelled save counts on exactly these two files being in the folder.
    LoadSaveTest() {
        WriteBytes(folder / "film.ini", "[MainForm]\r\ntxtTitle=From File\r\n");
        WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression();\r\n");
        view["txtTitle"].text = "Typed";
    }
    // The answer must be queued before the click: the dialog is answered while the click is
    // handled, and a dialog that finds no answer fails the test.
    void Load(const std::optional<std::string>& answer) {
        services.fileAnswers.push_back(answer);
        Click("cmdLoad");
    }
    void Save(const std::optional<std::string>& answer) {
        services.fileAnswers.push_back(answer);
        Click("cmdSave");
    }
    // Puts each request into one string: open or save, the first filter's pattern, and the
    // proposed name. With no name proposed the string ends in a space, as in "open *.ini ".
    std::vector<std::string> Asked() {
        std::vector<std::string> asked;
        for (const FileRequest& request : services.filesAsked)
            asked.push_back(std::string(request.kind == FileRequest::Open ? "open " : "save ") +
                            FileFilters(request.filter).front().pattern + " " + request.fileName);
        return asked;
    }
    std::string Title() { return view["txtTitle"].text; }

    TempFolder folder;
};

// Settings files and all files, each with its description, and ".ini" for a name without an
// extension.
TEST_F(LoadSaveTest, TheDialogOffersSettingsFilesAndAllFiles) {
    Save(std::nullopt);
    // Stops the test here if no dialog came up, because the lines below index the first request.
    ASSERT_EQ(services.filesAsked.size(), 1u);
    EXPECT_EQ(FileFilters(services.filesAsked[0].filter),
              (std::vector<FileFilter>{{"Kestrova settings (*.ini)", "*.ini"},
                                       {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(DefaultExtension(services.filesAsked[0].filter), "ini");
}

TEST_F(LoadSaveTest, ACancelledSaveWritesNothing) {
    Save(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("save *.ini "));
    // Counts every entry in the folder, so a file written under an unexpected name would be
    // noticed too.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u) << "only the two files the test made";
}

TEST_F(LoadSaveTest, ACancelledLoadBeforeAnyDialogDoesNothing) {
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini "));
    EXPECT_EQ(Title(), "Typed");
}

// The dialog proposes the file last loaded or saved; cancelling it keeps what was typed since.
TEST_F(LoadSaveTest, ACancelledLoadAfterALoadKeepsTheEditsMadeSince) {
    Load(folder / "film.ini");
    EXPECT_EQ(Title(), "From File");
    // Differs from both the file's title and the first one, so a reload of the proposed file would
    // show.
    view["txtTitle"].text = "Changed";
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini ", "open *.ini " + (folder / "film.ini")));
    EXPECT_EQ(Title(), "Changed");
}

TEST_F(LoadSaveTest, ACancelledLoadAfterASaveKeepsTheEditsMadeSince) {
    // The saved file holds "Typed", so loading it again after the cancel would undo the edit
    // below.
    Save(folder / "saved.ini");
    view["txtTitle"].text = "Changed";
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("save *.ini ", "open *.ini " + (folder / "saved.ini")));
    EXPECT_EQ(Title(), "Changed");
}

TEST_F(LoadSaveTest, ACancelledLoadAfterACancelledSaveDoesNothing) {
    Load(folder / "film.ini");
    // Cancelling the save drops the remembered name: the load that follows proposes nothing,
    // although film.ini was loaded before.
    Save(std::nullopt);
    view["txtTitle"].text = "Changed";
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini ", "save *.ini ", "open *.ini "));
    EXPECT_EQ(Title(), "Changed");
}

TEST_F(LoadSaveTest, ACancelledLoadAfterTheConfigurationBrowseProposesThatFileAndChangesNothing) {
    // Queued by hand because the helpers click only the load and save buttons. The browse leaves
    // its name in the shared dialog, so the load proposes a .vcf file under the *.ini filter.
    services.fileAnswers.push_back(folder / "x264.vcf");
    Click("cmdBrowseVirtualDubConfiguration");
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.vcf ", "open *.ini " + (folder / "x264.vcf")));
    EXPECT_EQ(Title(), "Typed");
    EXPECT_EQ(view["txtVirtualDubConfiguration"].text, folder / "x264.vcf");
}

TEST_F(LoadSaveTest, ASaveUnderANameWithoutExtensionWritesExactlyThatFile) {
    // The filter's default extension is for the dialog to add; the form writes to the name it gets
    // back, unchanged.
    Save(folder / "film settings");
    EXPECT_THAT(ReadBytes(folder / "film settings"), HasSubstr("txtTitle=Typed\r\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "film settings.ini"));
}

TEST_F(LoadSaveTest, ALoadOfATypedNameWithoutFileDoesNothing) {
    Load(folder / "nothing.ini");
    EXPECT_EQ(Title(), "Typed");
}

TEST_F(LoadSaveTest, TheWalkSeesTheThirtyStoredControlsInTheWindowsOrderThenTheSelection) {
    Save(folder / "all.ini");
    const std::string text = ReadBytes(folder / "all.ini");
    std::vector<std::string> keys;
    // Starts at the first line end, which skips the section's header. Each key runs from just
    // after a line end to the next equals sign: with the line end at 0 and "txtTitle=" behind it,
    // the sign is at 10 and the key is 10 − 0 − 2 = 8 characters long. After the last line end no
    // sign follows, so nothing is added.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        if (const size_t equals = text.find('=', at); equals != std::string::npos)
            keys.push_back(text.substr(at + 2, equals - at - 2));
    // Thirty controls and the VOB selection. A wrong count stops the test before the fixed
    // positions below are read.
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(keys.front(), "OptionHibernate");
    EXPECT_EQ(keys[3], "cckRunCompression");
    EXPECT_EQ(keys[29], "txtmpasourcePath");
    EXPECT_EQ(keys.back(), "VOBSelection");
    EXPECT_THAT(text, HasSubstr("OptionNothing=1\r\n"));
    EXPECT_THAT(text, HasSubstr("txtTitle=Typed\r\n"));
    // An empty box is stored as this marker, not as an empty value.
    EXPECT_THAT(text, HasSubstr("txtVOBFolder=#&# Empty #&#\r\n"));
}

} // namespace
} // namespace kestrova::form
