// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/check_report_box.h"

#include "common/temp_folder.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The check's box that is up, once the event loop runs.
QMessageBox* OpenBox() {
    // Qt lists hidden top-level widgets as well, so a box must also be visible to count. A message
    // box with a parent is still a window of its own and is therefore in this list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

// Once the box is up, answer looks at it and answers it.
void WhenTheBoxIsUp(bool& answered, std::function<void(QMessageBox&)> answer) {
    // A zero timer fires when an event loop next runs, and that is the loop of the box itself. So
    // this has to be called before the call that shows the box, which blocks. answered is held by
    // reference and must outlive the timer, while answer is moved in because this function returns
    // before it is used.
    QTimer::singleShot(0, [&answered, answer = std::move(answer)] {
        QMessageBox* box = OpenBox();
        // Without a box the test fails here and answered stays false, so the caller's check on it
        // fails too.
        if (box == nullptr) {
            ADD_FAILURE() << "no box is up";
            return;
        }
        answered = true;
        answer(*box);
    });
}

// The texts are sorted because the order of the buttons depends on the desktop's style. The
// mnemonic mark is dropped, so "&Yes" and "Yes" compare equal; text() returns a copy, and the
// button keeps its own.
std::vector<std::string> ButtonTexts(const QMessageBox& box) {
    std::vector<std::string> texts;
    for (QAbstractButton* button : box.buttons())
        texts.push_back(button->text().remove('&').toStdString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The window, its services and the helpers SetText, Find and Click come from WindowDriver.
class CheckReportBoxTest : public ::testing::Test, public testing::WindowDriver {};

TEST_F(CheckReportBoxTest, AReportOfProblemsIsToldOverTheWindowWithOKAlone) {
    // The false at the end makes this a report that only tells and asks nothing.
    const form::CheckReport report{"Kestrova", "The run cannot start:\n\n\u2022 Title is empty\n",
                                   form::CheckReport::Icon::Warning, false};
    bool answered = false;
    WhenTheBoxIsUp(answered, [this](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Kestrova");
        EXPECT_EQ(box.text(), "The run cannot start:\n\n\u2022 Title is empty\n");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.parentWidget(), &window);
        EXPECT_TRUE(box.isModal());
        EXPECT_THAT(ButtonTexts(box), ElementsAre("OK"));
        // The box has to be answered from in here, since ShowCheckReportBox returns only once it
        // is closed.
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // OK is no consent: a report that only tells gives false even when its one button is pressed.
    EXPECT_FALSE(ShowCheckReportBox(window, report));
    EXPECT_TRUE(answered);
}

TEST_F(CheckReportBoxTest, AReportThatAsksIsAnsweredWithYesOrNoAndNoIsTheDefault) {
    const form::CheckReport report{"Kestrova", "Before the run starts, note: ...",
                                   form::CheckReport::Icon::Information, true};
    // Enter and Escape are both expected to mean No, so a run starts only on a deliberate Yes.
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    } cases[] = {
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        // The flag is new in each round, so a box seen in an earlier round cannot hide one that
        // fails to come up.
        bool answered = false;
        WhenTheBoxIsUp(answered, [&](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Information) << c.name;
            EXPECT_THAT(ButtonTexts(box), ElementsAre("No", "Yes")) << c.name;
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No)) << c.name;
            c.answer(box);
        });
        EXPECT_EQ(ShowCheckReportBox(window, report), c.yes) << c.name;
        EXPECT_TRUE(answered) << c.name;
    }
}

// Start on a window with nothing filled in: the box lists what is missing, and once it is
// answered nothing has run.
TEST_F(CheckReportBoxTest, StartOnAnEmptyWindowShowsTheCheckAndRunsNothing) {
    testing::TempFolder folder;
    // The output folder and the three stages are set so that the check has stages to look at; the
    // inputs they need stay empty.
    SetText("txtOutputFolder", folder.Path().string());
    for (const char* stage : {"cckRunDemultiplexing", "cckRunReindexing", "cckRunCompression"})
        Find<QCheckBox>(stage).setChecked(true);
    bool answered = false;
    std::string shown;
    WhenTheBoxIsUp(answered, [&](QMessageBox& box) {
        shown = box.text().toStdString();
        box.button(QMessageBox::Ok)->click();
    });
    Click("cmdStart");
    EXPECT_TRUE(answered);
    // Only the first line is compared whole. The list below it is searched for one entry, so other
    // missing inputs may be listed beside it.
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "The run cannot start:");
    EXPECT_NE(shown.find("\u2022 Aspect Ratio Input is empty\n"), std::string::npos) << shown;
    // That nothing ran shows in three places: no file in the output folder, the plain window title
    // and no end action asked of the services.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_EQ(window.windowTitle(), "Kestrova");
    EXPECT_THAT(services.endActions, IsEmpty());
}

} // namespace
} // namespace kestrova::ui
