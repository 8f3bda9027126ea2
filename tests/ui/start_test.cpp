// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/background.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "tools/standins.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrova::ui {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;

// A window set up for a run whose demultiplexer is the Java stand-in, with everything that
// stage needs.
class ToolRunTest : public ::testing::Test, public testing::WindowDriver {
protected:
    ToolRunTest() {
        std::filesystem::create_directory(folder.Path() / "out");
        std::filesystem::create_directory(folder.Path() / "dvd");
        testing::WriteBytes(folder / "dvd/VTS_01_1.VOB", "");
        testing::WriteBytes(folder / "ProjectX.jar", "");
        SetText("txtOutputFolder", folder / "out");
        SetText("txtTitle", "Movie");
        SetText("txtVOBFolder", folder / "dvd");
        mainForm.SetVobSelection("VTS_01_1.VOB");
        SetText("txtJavaPath", java);
        SetText("txtProjectXPath", folder / "ProjectX.jar");
        SetText("txtVirtualDubFolder", folder.Path().string());
        SetText("txtARInput", "1");
        SetText("txtAROutput", "1");
        QTest::mouseClick(&Find<QCheckBox>("cckRunDemultiplexing"), Qt::LeftButton, {},
                          QPoint(6, 12));
    }

    TempFolder folder;
    const std::string java =
        testing::standins::Install(testing::standins::kJava, folder.Path(), "java");
};

// While a tool runs, Qt goes on delivering the window's events: the keys typed then reach the
// box and the form, and the steps after the tool take the new text.
TEST_F(ToolRunTest, WhileAToolRunsTheWindowTakesTyping) {
    QTimer::singleShot(0, [&] {
        Box("txtTitle").selectAll();
        QTest::keyClicks(&Box("txtTitle"), "Late");
    });
    Click("cmdStart");

    EXPECT_EQ(testing::standins::Calls(java).size(), 1u);
    EXPECT_NE(BackgroundColour(Box("txtTitle")), kAttentionColour);
    EXPECT_THAT(ReadBytes(folder / "VirtualDub.jobs"), HasSubstr("Late.avi"));
}

// Answers the question box that comes up next with the button of that text, and tells what
// it asked.
class QuestionAnswer {
public:
    explicit QuestionAnswer(QString answer) : button_(std::move(answer)) {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no question is up";
                return;
            }
            question = box->text().toStdString();
            // Without the mnemonic marks some desktops give the standard buttons.
            const auto text = [](const QAbstractButton* button) {
                return button->text().remove('&').toStdString();
            };
            for (QAbstractButton* button : box->buttons())
                buttons.push_back(text(button));
            defaultButton = box->defaultButton() != nullptr ? text(box->defaultButton()) : "";
            for (QAbstractButton* button : box->buttons())
                if (text(button) == button_.toStdString())
                    button->click();
        });
    }

    std::string question;
    std::vector<std::string> buttons;
    std::string defaultButton;

private:
    QString button_;
};

// The window's close box during a run asks first. Stop stops the tool and the run, stores the
// settings and lets the window close; Cancel keeps the window and the run, which goes on.
TEST_F(ToolRunTest, ClosingTheWindowDuringARunAsksToStopIt) {
    for (const bool stop : {true, false}) {
        std::filesystem::remove(folder / "VirtualDub.jobs");
        window.show();
        // A tool that ends only when it is stopped, for Stop.
        testing::standins::Control(java, stop ? "behaviour=hang\n" : "");
        int stores = 0;
        services.onUnload = [&] { ++stores; };
        std::unique_ptr<QuestionAnswer> answer;
        QTimer::singleShot(0, [&] {
            answer = std::make_unique<QuestionAnswer>(stop ? "Stop" : "Cancel");
            window.close();
        });
        Click("cmdStart");

        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->question, "A conversion is running (Demultiplexing). Stop it and close?");
        EXPECT_THAT(answer->buttons, ::testing::UnorderedElementsAre("Stop", "Cancel"));
        EXPECT_EQ(answer->defaultButton, "Cancel");
        EXPECT_EQ(window.isVisible(), !stop);
        EXPECT_EQ(
            ReadBytes(folder / "out/Movie/Kestrova.log").find("Java ended without an exit code") !=
                std::string::npos,
            stop)
            << "the tool was stopped";
        EXPECT_EQ(stores, stop ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(folder / "VirtualDub.jobs"), !stop);
    }
}

// A failure that no procedure settles, raised by a button's handler, ends at the event
// boundary inside the handler's own slot: Qt's signal goes on to the slots after it.
TEST_F(ToolRunTest, AFailureInAButtonsHandlerEndsInsideItsSlot) {
    // A title too long for a folder's name, which only the run meets as it makes the folder.
    SetText("txtTitle", std::string(300, 'x'));
    testing::ScriptedBox box({testing::ScriptedBox::kFailInBox});
    int laterSlots = 0;
    QObject::connect(window.findChild<QPushButton*>("cmdStart"), &QPushButton::clicked,
                     [&] { ++laterSlots; });
    ::testing::internal::CaptureStderr();
    Click("cmdStart");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("Kestrova: unhandled failure: Kestrova caused error 'Subscript out of "
                          "range' (9)"));
    EXPECT_EQ(laterSlots, 1);
}

} // namespace
} // namespace kestrova::ui
