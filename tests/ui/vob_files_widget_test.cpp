// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/vob_files_widget.h"

#include "common/temp_folder.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;
using testing::WriteBytes;

// Each test starts with the picker already open on three files, because the constructor itself
// browses to the folder. The main form, its scripted services and the click helpers come from
// WindowDriver.
class VobFilesWidgetTest : public ::testing::Test, public testing::WindowDriver {
protected:
    VobFilesWidgetTest() {
        for (const char* name : {"VTS_01_2.VOB", "VTS_01_1.VOB", "vts_01_3.vob"})
            WriteBytes(dvd / name, "");
        // Must be set before the click: it is the selection that the ways out other than OK are
        // expected to bring back.
        mainForm.SetVobSelection("VTS_05_1.VOB");
        services.folderAnswers.push_back(dvd.Path().string());
        Click("cmdBrowseVOBFolder");
    }

    // Finds the picker among the application's top-level windows, since it has no parent to search
    // from. Hidden windows are passed over, so once the picker has closed this throws instead of
    // returning it.
    VobFilesWidget& Picker() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* picker = dynamic_cast<VobFilesWidget*>(top); picker && picker->isVisible())
                return *picker;
        throw std::runtime_error("no picker is shown");
    }
    QListWidget& List() { return *Picker().findChild<QListWidget*>("VobFilesList"); }
    // Ticks the item in row with the space bar, as a person would.
    void Tick(int row) {
        List().setCurrentRow(row);
        QTest::keyClick(&List(), Qt::Key_Space);
    }
    std::string Selection() { return Box("txtVOBFolder").toolTip().toStdString(); }

    TempFolder dvd;
};

TEST_F(VobFilesWidgetTest, IsAFixedModelessWindowOfItsOwn) {
    VobFilesWidget& picker = Picker();
    EXPECT_EQ(picker.windowTitle(), "Vob Files");
    EXPECT_EQ(picker.parent(), nullptr);
    EXPECT_FALSE(picker.isModal());
    EXPECT_TRUE(window.isEnabled()) << "the picker leaves the main window usable";
    EXPECT_EQ(picker.size(), QSize(298, 365));
    EXPECT_EQ(picker.minimumSize(), picker.maximumSize());
    // The ampersand marks the next letter as the button's shortcut key and is part of the text
    // that text() returns.
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdCancel")->text(), "&Cancel");
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdCancel")->geometry(), QRect(112, 328, 81, 25));
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdOK")->text(), "&OK");
    EXPECT_EQ(picker.findChild<QPushButton*>("cmdOK")->geometry(), QRect(208, 328, 81, 25));
    EXPECT_EQ(List().geometry(), QRect(0, 0, 297, 319));
    EXPECT_EQ(picker.focusWidget(), &List());
    std::vector<QString> tabOrder;
    // Widgets that Tab skips are also in the focus chain, so only those with the Tab focus policy
    // are counted, up to the third.
    for (QWidget* widget = &List(); tabOrder.size() < 3; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(widget->objectName());
    EXPECT_THAT(tabOrder, ElementsAre("VobFilesList", "cmdOK", "cmdCancel"));
    EXPECT_EQ(List().count(), 3);
    EXPECT_EQ(List().item(0)->checkState(), Qt::Unchecked);
}

// Holds no rows to tick, unlike a table of selections would: each case starts from the same two
// ticks and differs only in the way out.
struct AnswerCase {
    const char* what;
    std::function<void(VobFilesWidget&)> answer;
    const char* selection;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.what;
}

class VobFilesWidgetAnswerTest : public VobFilesWidgetTest,
                                 public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VobFilesWidgetAnswerTest, EachWayOutReachesThePicker) {
    // Ticked from the bottom up, so that the OK case shows the names joined in list order: rows 2
    // and 0 give "VTS_01_1.VOB;vts_01_3.vob".
    Tick(2);
    Tick(0);
    // The reference is taken before the answer because Picker() finds only a visible picker and
    // would throw afterwards. The check of isVisible below relies on the object outliving its
    // closing.
    VobFilesWidget& picker = Picker();
    GetParam().answer(picker);
    EXPECT_EQ(Selection(), GetParam().selection) << GetParam().what;
    EXPECT_FALSE(picker.isVisible()) << GetParam().what;
    EXPECT_EQ(mainForm.OpenVobFilesForm(), nullptr) << GetParam().what;
}

// OK replaces the earlier selection, while the other three ways out leave "VTS_05_1.VOB" in the
// field although two rows are ticked.
INSTANTIATE_TEST_SUITE_P(
    Answers, VobFilesWidgetAnswerTest,
    ::testing::Values(
        AnswerCase{"OK",
                   [](VobFilesWidget& picker) {
                       QTest::mouseClick(picker.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                   },
                   "VTS_01_1.VOB;vts_01_3.vob"},
        AnswerCase{"Cancel",
                   [](VobFilesWidget& picker) {
                       QTest::mouseClick(picker.findChild<QPushButton*>("cmdCancel"),
                                         Qt::LeftButton);
                   },
                   "VTS_05_1.VOB"},
        AnswerCase{"Escape",
                   [](VobFilesWidget& picker) {
                       QTest::keyClick(picker.findChild<QListWidget*>(), Qt::Key_Escape);
                   },
                   "VTS_05_1.VOB"},
        AnswerCase{"close box", [](VobFilesWidget& picker) { picker.close(); }, "VTS_05_1.VOB"}));

TEST_F(VobFilesWidgetTest, EnterPressesNoButton) {
    Tick(0);
    QTest::keyClick(&List(), Qt::Key_Return);
    QTest::keyClick(&Picker(), Qt::Key_Enter);
    EXPECT_NE(mainForm.OpenVobFilesForm(), nullptr);
    // The field is empty while the picker is open, although "VTS_05_1.VOB" was set before it
    // opened; the old name comes back only when the picker is left without OK.
    EXPECT_EQ(Selection(), "");
}

TEST_F(VobFilesWidgetTest, ClosesWithTheMainWindow) {
    // Fetched while the picker is still visible, since the lookup would throw once the main window
    // has closed it.
    VobFilesWidget& picker = Picker();
    window.close();
    EXPECT_FALSE(picker.isVisible());
}

} // namespace
} // namespace kestrova::ui
