/*
 * Exercises the picker that lists a folder's VOB files, driving it through the main form as a user
 * would. The fixture fills a temporary folder and shows the form; Browse scripts the folder
 * answer, clicks the browse button and returns the picker that the form reports as open. Tests
 * then tick rows, leave the picker in one way or another, and read the outcome from the main form:
 * its VOB selection, and OpenVobFilesForm, which gives null once the picker has closed. Opening a
 * new picker empties the selection, and of the ways out tried here only OK fills it.
 */
#include "ui/vob_files_form.h"

#include "common/temp_folder.h"
#include "scripted_desktop.h"
#include "ui/main_form.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using testing::ScriptedDesktop;
using testing::TempFolder;
using testing::WindowDriver;
using testing::WriteBytes;

class VobFilesFormTest : public ::testing::Test {
protected:
    VobFilesFormTest() {
        // Written out of order, with one lower-case name and one IFO file, so that a listing shows
        // whether it sorts, accepts the extension in either case and leaves other types out.
        for (const char* name : {"VTS_01_2.VOB", "VTS_01_1.VOB", "vts_01_3.vob", "VTS_01_0.IFO"})
            WriteBytes(dvd / name, "");
        form.show();
    }

    // Browses to folder and returns the picker that opened.
    VobFilesForm& Browse(const std::string& folder) {
        // The answer has to be queued before the click, because the picker is expected to be open
        // as soon as the click returns.
        desktop.folderAnswers.push_back(folder);
        window.Click("cmdBrowseVOBFolder");
        VobFilesForm* picker = form.OpenVobFilesForm();
        // The ASSERT macros of gtest need a function that returns void, so this helper fails the
        // test by throwing.
        if (picker == nullptr)
            throw std::runtime_error("no picker opened");
        return *picker;
    }
    static QListWidget& List(VobFilesForm& picker) {
        return *picker.findChild<QListWidget*>("VobFilesList");
    }
    static std::vector<std::string> Items(VobFilesForm& picker) {
        std::vector<std::string> items;
        for (int i = 0; i < List(picker).count(); ++i)
            items.push_back(List(picker).item(i)->text().toStdString());
        return items;
    }
    // Ticks the item in row with the space bar, as a person would.
    static void Tick(VobFilesForm& picker, int row) {
        // Space toggles the current item, so the row must be made current first. Ticking the same
        // row twice would untick it.
        List(picker).setCurrentRow(row);
        QTest::keyClick(&List(picker), Qt::Key_Space);
    }

    // The order of these members matters: form is built from the services of desktop, and window
    // from form, so each must come after what it uses.
    TempFolder dvd;
    ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
    WindowDriver window{form};
};

TEST_F(VobFilesFormTest, IsAFixedModelessWindowOfItsOwn) {
    VobFilesForm& picker = Browse(dvd.Path().string());
    EXPECT_EQ(picker.windowTitle(), "Vob Files");
    EXPECT_EQ(picker.parent(), nullptr);
    EXPECT_FALSE(picker.isModal());
    EXPECT_EQ(picker.size(), QSize(298, 365));
    EXPECT_EQ(picker.minimumSize(), picker.maximumSize());
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdCancel")->text(), "Annulla");
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdCancel")->geometry(), QRect(112, 328, 81, 25));
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdOK")->text(), "OK");
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdOK")->geometry(), QRect(208, 328, 81, 25));
    EXPECT_EQ(List(picker).geometry(), QRect(0, 0, 297, 319));
    EXPECT_EQ(picker.focusWidget(), &List(picker));
    std::vector<QString> tabOrder;
    // The focus chain is a ring that also holds widgets Tab does not stop at. The walk starts at
    // the list, keeps the names of those that accept Tab and ends at the third.
    for (QWidget* widget = &List(picker); tabOrder.size() < 3; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(widget->objectName());
    EXPECT_THAT(tabOrder, ElementsAre("VobFilesList", "cmdOK", "cmdCancel"));
}

TEST_F(VobFilesFormTest, ListsTheTitleFilesInOrderUntickedAsTheyAreSpelled) {
    VobFilesForm& picker = Browse(dvd.Path().string());
    EXPECT_THAT(Items(picker), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
    for (int i = 0; i < List(picker).count(); ++i)
        EXPECT_EQ(List(picker).item(i)->checkState(), Qt::Unchecked);
}

TEST_F(VobFilesFormTest, AFolderGivenWithItsClosingSeparatorListsTheSameFiles) {
    VobFilesForm& picker = Browse(dvd.Path().string() + "/");
    EXPECT_THAT(Items(picker), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
}

struct AnswerCase {
    const char* what;
    std::vector<int> ticked; // rows, in the order of ticking
    std::function<void(VobFilesForm&)> answer;
    const char* selection;
};

// Names the case in test listings by what it does, not by its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.what;
}

void PressOK(VobFilesForm& picker) {
    QTest::mouseClick(picker.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

class VobFilesAnswerTest : public VobFilesFormTest,
                           public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VobFilesAnswerTest, LeavesTheSelectionInTheFolderFieldsToolTip) {
    // An old selection is put in first, so that an expected empty text proves the field was
    // cleared and not merely left alone.
    window.Box("txtVOBFolder").setToolTip("VTS_05_1.VOB");
    VobFilesForm& picker = Browse(dvd.Path().string());
    // The ticking order must not show in the result: rows 2 and 0, ticked in that order, give
    // "VTS_01_1.VOB;vts_01_3.vob", which is list order.
    for (int row : GetParam().ticked)
        Tick(picker, row);
    GetParam().answer(picker);
    EXPECT_EQ(window.VobSelection(), GetParam().selection) << GetParam().what;
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VobFilesAnswerTest,
    ::testing::Values(
        AnswerCase{"OK, ticked out of order", {2, 0}, PressOK, "VTS_01_1.VOB;vts_01_3.vob"},
        AnswerCase{"OK, one ticked", {1}, PressOK, "VTS_01_2.VOB"},
        AnswerCase{"OK, none ticked", {}, PressOK, ""},
        AnswerCase{"Annulla",
                   {0, 1},
                   [](VobFilesForm& picker) {
                       QTest::mouseClick(picker.findChild<QPushButton*>("cmdCancel"),
                                         Qt::LeftButton);
                   },
                   ""},
        AnswerCase{"Escape",
                   {0},
                   [](VobFilesForm& picker) {
                       // The key goes to the list, which has the focus, so it must find its way
                       // from there to the picker.
                       QTest::keyClick(picker.findChild<QListWidget*>(), Qt::Key_Escape);
                   },
                   ""},
        AnswerCase{"close box", {0}, [](VobFilesForm& picker) { picker.close(); }, ""}));

TEST_F(VobFilesFormTest, EnterPressesNoButton) {
    VobFilesForm& picker = Browse(dvd.Path().string());
    Tick(picker, 0);
    QTest::keyClick(&List(picker), Qt::Key_Return);
    // Return is the main key and Enter the one on the keypad; one is sent to the list and the
    // other to the picker itself, and neither may close it or hand over the tick.
    QTest::keyClick(&picker, Qt::Key_Enter);
    EXPECT_EQ(form.OpenVobFilesForm(), &picker);
    EXPECT_EQ(window.VobSelection(), "");
}

TEST_F(VobFilesFormTest, ShownAgainWhileOpenItKeepsItsList) {
    VobFilesForm& picker = Browse(dvd.Path().string());
    Tick(picker, 1);
    TempFolder other;
    WriteBytes(other / "VTS_07_1.VOB", "");

    // The second browse names another folder while the picker is open. It must yield the same
    // object, with the first folder's files and the tick on row 1 untouched.
    VobFilesForm& again = Browse(other.Path().string());

    EXPECT_EQ(&again, &picker);
    EXPECT_THAT(Items(again), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
    EXPECT_EQ(List(again).item(1)->checkState(), Qt::Checked);
    PressOK(again);
    EXPECT_EQ(window.VobSelection(), "VTS_01_2.VOB");

    VobFilesForm& fresh = Browse(other.Path().string());
    EXPECT_THAT(Items(fresh), ElementsAre("VTS_07_1.VOB")) << "a closed picker is made anew";
    // The selection "VTS_01_2.VOB" from the OK above is gone as soon as the new picker opens,
    // before anything is answered.
    EXPECT_EQ(window.VobSelection(), "");
}

TEST_F(VobFilesFormTest, ClosesWithTheMainWindowBeforeTheSettingsAreStored) {
    Browse(dvd.Path().string());
    // Starts as true so that the test also fails if onUnload is never called.
    bool pickerOpenAtStore = true;
    desktop.onUnload = [&] { pickerOpenAtStore = form.OpenVobFilesForm() != nullptr; };
    form.close();
    EXPECT_FALSE(pickerOpenAtStore);
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
}

} // namespace
} // namespace kestrova::ui
