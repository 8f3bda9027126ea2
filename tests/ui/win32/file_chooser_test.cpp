#include "ui/win32/file_chooser.h"

#include "com_apartment.h"
#include "common/temp_folder.h"
#include "dialog_driver.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"
#include "ui/win32/window_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() { testing::WriteBytes(vcf, ""); }

    testing::ComApartment apartment;
    testing::TempFolder folder;
    const std::string vcf = folder / "x264.vcf";
};

TEST_F(FileChooserTest, ProposesTheFileNameUnderTheFilterAndReturnsItOnOk) {
    std::string proposed;
    std::string filter;
    DialogDriver driver([&](HWND dialog) {
        proposed = TextOf(FileNameBox(dialog));
        HWND types = ::GetDlgItem(dialog, cmb1);
        std::wstring text(64, L'\0');
        ::SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
        filter = platform::win32::Utf8(text.c_str());
        PostClick(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, "*.vcf", vcf}), vcf);
    EXPECT_EQ(proposed, "x264.vcf");
    EXPECT_EQ(filter, "*.vcf");
}

TEST_F(FileChooserTest, ANameTypedIntoTheDialogComesBackAsAFullPath) {
    testing::WriteBytes(folder / "other.vcf", "");
    DialogDriver driver([](HWND dialog) {
        ::SetWindowTextW(FileNameBox(dialog), L"other.vcf");
        PostClick(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, "*.vcf", vcf}), folder / "other.vcf");
}

TEST_F(FileChooserTest, SavingReturnsANameThatNoFileHasYet) {
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDOK); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Save, "*.ini", folder / "Film.ini"}),
              folder / "Film.ini");
}

TEST_F(FileChooserTest, CancelReturnsNothing) {
    DialogDriver driver([](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, "*.vcf", vcf}), std::nullopt);
}

// A field may hold anything. Windows refuses to open its dialog on such a proposal, which is
// then left out; Wine proposes it as it is.
TEST_F(FileChooserTest, AProposalThatIsNoFileNameStillOpensTheDialog) {
    DialogDriver driver([&](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFileWithWindows({FileRequest::Open, "*.vcf", folder / "a|b<c>.vcf"}),
              std::nullopt);
    EXPECT_TRUE(driver.Answered());
}

} // namespace
} // namespace kestrova::ui::win32
