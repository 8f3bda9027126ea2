// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/file_chooser.h"

#include "common/temp_folder.h"
#include "dialog_driver.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"
#include "ui/win32/window_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <dlgs.h>

namespace kestrova::ui::win32 {
namespace {

using form::FileRequest;
using testing::DialogDriver;
using testing::PostClick;

// The dialog's file-name box: a combo box in the Explorer-style dialog, an edit in older ones.
HWND FileNameBox(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    return box != nullptr ? box : ::GetDlgItem(dialog, edt1);
}

// Descriptions and patterns alternate between the bars. The dialog's type list shows the
// descriptions alone, and the first entry is the one that gives a saved name its extension.
constexpr const char* kConfigurations =
    "VirtualDub configurations (*.vcf)|*.vcf|All files (*.*)|*.*";
constexpr const char* kSettings = "Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*";

class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() { testing::WriteBytes(vcf, ""); }

    // Stands before vcf, whose path is built from it. Both are ready when the constructor's body
    // writes the empty file.
    testing::TempFolder folder;
    const std::string vcf = folder / "x264.vcf";
};

TEST_F(FileChooserTest, ProposesTheFileNameUnderTheFilterAndReturnsItOnOk) {
    // Filled in while the dialog is up, as its controls are gone by the time ChooseFileWithWindows
    // returns.
    std::string proposed;
    std::vector<std::string> types;
    DialogDriver driver([&](HWND dialog) {
        proposed = TextOf(FileNameBox(dialog));
        HWND list = ::GetDlgItem(dialog, cmb1);
        for (int entry = 0; entry < ::SendMessageW(list, CB_GETCOUNT, 0, 0); ++entry) {
            // CB_GETLBTEXT takes no buffer size and writes the whole entry with its final null.
            // The longest entry here has 33 characters and fits in 64; a longer description in the
            // filter would need more room.
            std::wstring text(64, L'\0');
            ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(entry),
                           reinterpret_cast<LPARAM>(text.data()));
            // Reads up to the first null, which drops the unused rest of the 64 characters.
            types.push_back(platform::win32::Utf8(text.c_str()));
        }
        PostClick(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, kConfigurations, vcf}), vcf);
    EXPECT_EQ(proposed, "x264.vcf");
    EXPECT_EQ(types,
              (std::vector<std::string>{"VirtualDub configurations (*.vcf)", "All files (*.*)"}));
}

// A name typed without an extension gets the first entry's; a file of that name is
// replaced only once the user has said so.
TEST_F(FileChooserTest, SavingAddsTheSettingsExtensionAndAsksBeforeReplacing) {
    {
        // The block ends this driver before the next one is made, as a second one on the same
        // thread throws. A single answer is enough here: no file named "film settings.ini" exists,
        // so no question follows.
        DialogDriver driver([](HWND dialog) {
            ::SetWindowTextW(FileNameBox(dialog), L"film settings");
            PostClick(dialog, IDOK);
        });
        EXPECT_EQ(ChooseFileWithWindows({FileRequest::Save, kSettings, folder / "Film.ini"}),
                  folder / "film settings.ini");
    }
    // Makes the name typed below, once completed to film.ini, that of an existing file, which
    // brings up the question.
    testing::WriteBytes(folder / "film.ini", "");
    bool asked = false;
    // The answers are used in the order the dialogs appear: the first types the name and presses
    // OK, the second meets the question that this OK raises while the file dialog is still open.
    DialogDriver driver({[](HWND dialog) {
                             ::SetWindowTextW(FileNameBox(dialog), L"film");
                             PostClick(dialog, IDOK);
                         },
                         [&](HWND question) {
                             asked = true;
                             PostClick(question, IDYES);
                         }});
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Save, kSettings, folder / "other.ini"}),
              folder / "film.ini");
    EXPECT_TRUE(asked);
}

TEST_F(FileChooserTest, ANameTypedIntoTheDialogComesBackAsAFullPath) {
    testing::WriteBytes(folder / "other.vcf", "");
    // Types a bare name. The folder in the result comes from the proposal, as vcf lies in the same
    // folder as other.vcf.
    DialogDriver driver([](HWND dialog) {
        ::SetWindowTextW(FileNameBox(dialog), L"other.vcf");
        PostClick(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, kConfigurations, vcf}),
              folder / "other.vcf");
}

TEST_F(FileChooserTest, SavingReturnsANameThatNoFileHasYet) {
    // Has one answer only, for the file dialog: the folder holds just x264.vcf, so there is
    // nothing to replace and no question to answer.
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Save, kSettings, folder / "Film.ini"}),
              folder / "Film.ini");
}

TEST_F(FileChooserTest, CancelReturnsNothing) {
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, kConfigurations, vcf}), std::nullopt);
}

// A field may hold anything. Windows refuses to open its dialog on such a proposal, which is
// then left out; Wine proposes it as it is.
TEST_F(FileChooserTest, AProposalThatIsNoFileNameStillOpensTheDialog) {
    DialogDriver driver([&](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, kConfigurations, folder / "a|b<c>.vcf"}),
              std::nullopt);
    // An empty result alone would not tell a cancelled dialog from one that failed to open; the
    // driver having been used does.
    EXPECT_TRUE(driver.Answered());
}

} // namespace
} // namespace kestrova::ui::win32
