// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/error_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;

// Stands in for the desktop's viewer of local files.
class FileViewer : public QObject {
    Q_OBJECT
public:
    // The handler is registered for the whole process, so opening a file: URL calls Open instead
    // of starting a program. Qt calls it by name, which is why Open is a slot and the class has
    // Q_OBJECT.
    FileViewer() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    // Qt would otherwise keep a handler that points to a destroyed object for the tests that
    // follow.
    ~FileViewer() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// The message holds a "\r\n" so that a test can see what the box makes of it. An empty helpFile
// stands for a request without help.
AutoErrorHandler::BoxRequest Request(std::string helpFile = "") {
    return {"Kestrova caused error 'Path not found' (76)\r\nin module MainForm procedure "
            "WriteFile, line 12.",
            AutoErrorHandler::kBoxTitle, std::move(helpFile), 0};
}

// Shows the box and, once it is up, lets the test look at it and answer it.
int32_t ShowAndAnswer(const AutoErrorHandler::BoxRequest& request,
                      const std::function<void(QMessageBox&)>& answer,
                      QWidget* centreOn = nullptr) {
    bool answered = false;
    // The timer is set before ShowErrorBox blocks and fires in the event loop of the box, while
    // this frame is still alive, so the lambda can hold its variables by reference.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no modal box is up";
            return;
        }
        answered = true;
        answer(*box);
    });
    const int32_t result = ShowErrorBox(request, centreOn);
    // Without this check a box that never came up could pass for one that was answered.
    EXPECT_TRUE(answered);
    return result;
}

// The whole text is compared, mnemonic mark included, so "Abort" would not match "&Abort".
QPushButton* ButtonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The box stands over the middle of its window.
TEST(ErrorBoxTest, IsCentredOnItsWindow) {
    QWidget window;
    // The right edge of a QRect is left + width - 1, so the centre of this geometry is (599, 449).
    // The window stands off the origin so that a box left at the screen's corner would not match.
    window.setGeometry(300, 200, 600, 500);
    window.show();
    QPoint centre;
    ShowAndAnswer(
        Request(),
        [&](QMessageBox& box) {
            // The place is read before the click, as the click closes the box.
            centre = box.frameGeometry().center();
            ButtonNamed(box, "Abort")->click();
        },
        &window);
    // Two pixels of slack allow for the halving of sizes in whole numbers.
    EXPECT_NEAR(centre.x(), window.frameGeometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), window.frameGeometry().center().y(), 2);
}

TEST(ErrorBoxTest, ShowsTheMessageWithAbortRetryIgnoreInOrderAndAbortAsDefault) {
    const int32_t answer = ShowAndAnswer(Request(), [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "What do you want to do?");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        // The line break of the request, "\r\n", is expected as a single "\n".
        EXPECT_EQ(box.text(), "Kestrova caused error 'Path not found' (76)\nin module MainForm "
                              "procedure WriteFile, line 12.");
        const QList<QAbstractButton*> all = box.buttons();
        std::vector<QAbstractButton*> buttons(all.begin(), all.end());
        // buttons() promises no order on the screen, so the buttons are sorted by their x to read
        // them from left to right. Help is left out, wherever it stands.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        std::vector<std::string> answers;
        for (auto* button : buttons)
            if (button->text() != "&Help" && button->text() != "Help")
                answers.push_back(button->text().toStdString());
        EXPECT_THAT(answers, ElementsAre("Abort", "Retry", "Ignore"));
        EXPECT_EQ(box.defaultButton(), ButtonNamed(box, "Abort"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(answer, AutoErrorHandler::Abort) << "Enter presses the default button";
}

TEST(ErrorBoxTest, ReturnsTheValueOfEachAnswer) {
    // The answers are compared with plain numbers, so a changed enumerator shows. The first pair,
    // spelled out, fixes the type for the braces after it. The lambda copies text by name, since a
    // structured binding cannot be captured directly before C++20.
    for (const auto& [text, value] : {std::pair{"Abort", 3}, {"Retry", 4}, {"Ignore", 5}}) {
        EXPECT_EQ(
            ShowAndAnswer(Request(),
                          [text = text](QMessageBox& box) { ButtonNamed(box, text)->click(); }),
            value)
            << text;
    }
}

TEST(ErrorBoxTest, EscapeAndTheCloseBoxDoNotAnswer) {
    const int32_t answer = ShowAndAnswer(Request(), [](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        // Pending events are run first, so that a close that was only queued would have taken
        // effect before the box is looked at.
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isVisible()) << "Escape closed the box";
        box.close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isVisible()) << "the close box closed the box";
        // Ignore is not the default button, so the value returned can be told from one that
        // Escape, the close box or Enter might have given.
        ButtonNamed(box, "Ignore")->click();
    });
    EXPECT_EQ(answer, AutoErrorHandler::Ignore);
}

TEST(ErrorBoxTest, HelpOpensTheHelpFileAndLeavesTheBoxOpen) {
    // The viewer has to be in place before Help is pressed, or the desktop would be asked to open
    // the file.
    FileViewer viewer;
    const int32_t answer =
        ShowAndAnswer(Request("/usr/share/help/kestrova.chm"), [](QMessageBox& box) {
            box.button(QMessageBox::Help)->click();
            QCoreApplication::processEvents();
            // Help is no answer: the box stays up, and it takes Retry to end it and give the
            // result.
            EXPECT_TRUE(box.isVisible());
            ButtonNamed(box, "Retry")->click();
        });
    EXPECT_EQ(answer, AutoErrorHandler::Retry);
    EXPECT_THAT(viewer.opened, ElementsAre(QUrl::fromLocalFile("/usr/share/help/kestrova.chm")));
}

TEST(ErrorBoxTest, HelpWithoutAHelpFileOpensNothing) {
    // The viewer is here only to notice a file being opened; its empty list at the end is the
    // result.
    FileViewer viewer;
    ShowAndAnswer(Request(), [](QMessageBox& box) {
        box.button(QMessageBox::Help)->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isVisible());
        ButtonNamed(box, "Abort")->click();
    });
    EXPECT_TRUE(viewer.opened.isEmpty());
}

} // namespace
} // namespace kestrova::ui

#include "error_box_test.moc"
