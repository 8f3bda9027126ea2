// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/temp_folder.h"
#include "form/main_form_design.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;
using testing::FakeVobFilesView;
using testing::TempFolder;
using testing::WriteBytes;

// Drives the VOB file picker that the main form opens from cmdBrowseVOBFolder, using the fake
// services and views of FormTest. The fixture fills a temporary folder, Browse queues a folder as
// the answer to the dialog and clicks the button, and the test then ticks rows and leaves the
// picker. The outcome is read from the form's VOB selection and from the tool tip of txtVOBFolder.
// Other tests browse again while a picker is open and close the main window over it.
class VobFilesFormTest : public testing::FormTest {
protected:
    VobFilesFormTest() {
        // Created out of order, with one name in lower case and one IFO file, so that a list left
        // unsorted, unfiltered or respelled would fail the tests.
        for (const char* name : {"VTS_01_2.VOB", "VTS_01_1.VOB", "vts_01_3.vob", "VTS_01_0.IFO"})
            WriteBytes(dvd / name, "");
    }

    // Browses to folder and returns the picker's window.
    FakeVobFilesView& Browse(const std::string& folder) {
        // Queued before the click, because the click is what asks for the folder.
        services.folderAnswers.push_back(folder);
        Click("cmdBrowseVOBFolder");
        // Throws because gtest's fatal assertions only work in functions returning void, and
        // back() on an empty list would be undefined.
        if (form.OpenVobFilesForm() == nullptr || view.pickers.empty())
            throw std::runtime_error("no picker opened");
        return *view.pickers.back();
    }
    static std::vector<std::string> Items(const FakeVobFilesView& picker) {
        std::vector<std::string> items;
        for (const FakeVobFilesView::Item& item : picker.items)
            items.push_back(item.name);
        return items;
    }
    std::string Selection() { return view["txtVOBFolder"].toolTip; }

    TempFolder dvd;
};

TEST_F(VobFilesFormTest, ListsTheTitleFilesInOrderUntickedAsTheyAreSpelled) {
    FakeVobFilesView& picker = Browse(dvd.Path().string());
    EXPECT_THAT(Items(picker), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
    for (const FakeVobFilesView::Item& item : picker.items)
        EXPECT_FALSE(item.ticked);
    EXPECT_TRUE(picker.shown);
}

// The ways out of the picker as its view reports them.
enum class WayOut { OK, Cancel, EscapeOrCloseBox };

struct AnswerCase {
    const char* what;
    // Counted from 0 in the sorted list, so 0 is VTS_01_1.VOB and 2 is vts_01_3.vob.
    std::vector<size_t> ticked; // rows, in the order of ticking
    WayOut way;
    const char* selection;
};

// Names the case in test listings by what it does.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.what;
}

class VobFilesAnswerTest : public VobFilesFormTest,
                           public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VobFilesAnswerTest, LeavesTheSelectionThatTheFolderFieldsToolTipShows) {
    // Names a file the folder does not hold, so a kept selection cannot be mistaken for one made
    // in the picker or for an empty one.
    form.SetVobSelection("VTS_05_1.VOB");
    FakeVobFilesView& picker = Browse(dvd.Path().string());
    // at() throws for a row the picker lacks, so a short list fails the test instead of being
    // written past its end.
    for (size_t row : GetParam().ticked)
        picker.items.at(row).ticked = true;
    VobFilesForm& open = *form.OpenVobFilesForm();
    switch (GetParam().way) {
    case WayOut::OK:
        open.Click(VobFilesFormPosition("cmdOK"));
        break;
    case WayOut::Cancel:
        open.Click(VobFilesFormPosition("cmdCancel"));
        break;
    case WayOut::EscapeOrCloseBox:
        open.Dismiss();
        break;
    }
    EXPECT_EQ(Selection(), GetParam().selection) << GetParam().what;
    EXPECT_EQ(form.VobSelection(), GetParam().selection) << GetParam().what;
    // The form has let go of its picker here, so open must not be used any more; the fake window
    // is still read on the next line and has to outlive it.
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr) << GetParam().what;
    EXPECT_FALSE(picker.shown);
}

// Rows 2 and 0 ticked in that order still give "VTS_01_1.VOB;vts_01_3.vob": names are joined in
// list order, not in the order of ticking.
INSTANTIATE_TEST_SUITE_P(
    Answers, VobFilesAnswerTest,
    ::testing::Values(
        AnswerCase{"OK, ticked out of order", {2, 0}, WayOut::OK, "VTS_01_1.VOB;vts_01_3.vob"},
        AnswerCase{"OK, one ticked", {1}, WayOut::OK, "VTS_01_2.VOB"},
        AnswerCase{"OK, none ticked", {}, WayOut::OK, ""},
        AnswerCase{"Cancel after ticking", {0, 1}, WayOut::Cancel, "VTS_05_1.VOB"},
        AnswerCase{"Escape or the close box after ticking",
                   {0, 1},
                   WayOut::EscapeOrCloseBox,
                   "VTS_05_1.VOB"}));

TEST_F(VobFilesFormTest, ShownAgainWhileOpenItKeepsItsList) {
    FakeVobFilesView& picker = Browse(dvd.Path().string());
    // A tick that a rebuilt list would lose; the OK below must still deliver it as VTS_01_2.VOB.
    picker.items.at(1).ticked = true;
    TempFolder other;
    WriteBytes(other / "VTS_07_1.VOB", "");

    FakeVobFilesView& again = Browse(other.Path().string());

    EXPECT_EQ(&again, &picker);
    EXPECT_EQ(view.pickers.size(), 1u);
    EXPECT_THAT(Items(again), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
    form.OpenVobFilesForm()->Click(VobFilesFormPosition("cmdOK"));
    EXPECT_EQ(Selection(), "VTS_01_2.VOB");

    FakeVobFilesView& fresh = Browse(other.Path().string());
    EXPECT_THAT(Items(fresh), ElementsAre("VTS_07_1.VOB")) << "a closed picker is made anew";
    // Expected empty before the fresh picker is answered: the first folder's VTS_01_2.VOB is not
    // carried over to the other folder.
    EXPECT_EQ(Selection(), "");
}

TEST_F(VobFilesFormTest, ClosesWithTheMainWindowBeforeTheSettingsAreStored) {
    Browse(dvd.Path().string());
    // Starts as true so that the test also fails if onUnload is never called.
    bool pickerOpenAtStore = true;
    // Samples the picker in the middle of closing; a check after CloseRequested alone could not
    // tell which came first.
    services.onUnload = [&] { pickerOpenAtStore = form.OpenVobFilesForm() != nullptr; };
    EXPECT_TRUE(form.CloseRequested());
    EXPECT_FALSE(pickerOpenAtStore);
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
}

} // namespace
} // namespace kestrova::form
