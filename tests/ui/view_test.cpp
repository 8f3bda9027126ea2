// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/file_filter.h"
#include "support/error_info.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <unistd.h>

namespace kestrova::ui {
namespace {

using namespace std::chrono_literals;

using ::testing::ElementsAre;
using testing::WindowDriver;

// The window's own methods take a control by its number in the design, while the driver's Text,
// Find and Box take its name. This turns the name into the number.
int At(const char* name) {
    return form::MainFormPosition(name);
}

// Each test gets a new window from the driver base, so no text, selection or recorded request
// carries over from another test.
class ViewTest : public ::testing::Test, public WindowDriver {};

TEST_F(ViewTest, CarriesOutWhatTheFormAsks) {
    // A value set through the window is read back twice, from the Qt widget and through the
    // window, so that matching mistakes in setter and getter cannot hide each other.
    window.SetText(At("txtTitle"), "Film");
    EXPECT_EQ(Text("txtTitle"), "Film");
    EXPECT_EQ(window.Text(At("txtTitle")), "Film");

    window.SetCheckState(At("cckSimulate"), 2);
    EXPECT_EQ(Find<QCheckBox>("cckSimulate").checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 2);
    // A number that is no check state throws, and the box must still hold the 2 it had before.
    EXPECT_THROW(window.SetCheckState(At("cckSimulate"), 3), Failure);
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 2);

    window.SetToolTip(At("txtVOBFolder"), "VTS_01_1.VOB");
    EXPECT_EQ(Box("txtVOBFolder").toolTip(), "VTS_01_1.VOB");
    EXPECT_EQ(window.Handle(), window.winId());

    // A settings file may leave a group without any selection.
    window.SetSelected(At("optMPA"), false);
    // Qt does not let the checked button of an exclusive group be unchecked in the plain way, so
    // the window has to get past that rule, and none of the other four may become selected
    // instead.
    for (const char* option : {"optMPA", "optAC3", "optAC3_2", "optAC3_3", "optWav"})
        EXPECT_FALSE(window.IsSelected(At(option))) << option;
    window.SetSelected(At("optWav"), true);
    EXPECT_TRUE(Find<QRadioButton>("optWav").isChecked());
    EXPECT_TRUE(window.IsSelected(At("OptionNothing"))) << "the groups are separate";
}

TEST_F(ViewTest, AClickOnACheckBoxTicksOrClearsButNeverGreys) {
    auto& simulate = Find<QCheckBox>("cckSimulate");
    // Code can set the grey state, as here. The clicks then take it from 2 to 1 and from 1 to 0.
    window.SetCheckState(At("cckSimulate"), 2);
    // A QCheckBox reacts only to clicks on its mark and its text, so the click is aimed near the
    // left edge; the middle of a wide box could lie beyond both.
    QTest::mouseClick(&simulate, Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 1);
    QTest::mouseClick(&simulate, Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(window.CheckState(At("cckSimulate")), 0);
}

// Every button's click reaches its handler, seen here by the dialog each one asks for.
TEST_F(ViewTest, EveryButtonReachesItsHandler) {
    // The five clicks ask for two folders and three files, so that many answers are laid ready.
    services.folderAnswers = {"", ""};
    services.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    Click("cmdBrowseVOBFolder");
    Click("cmdBrowseOutputFolder");
    Click("cmdBrowseVirtualDubConfiguration");
    Click("cmdLoad");
    Click("cmdSave");
    EXPECT_EQ(services.foldersAsked.size(), 2u);
    std::vector<std::string> filters;
    for (const form::FileRequest& request : services.filesAsked)
        filters.push_back(form::FileFilters(request.filter).front().pattern);
    // The patterns come in the order of the clicks. Load and Save share "*.ini"; the access key
    // test tells them apart by the kind of request.
    EXPECT_THAT(filters, ElementsAre("*.vcf", "*.ini", "*.ini"));
}

// While a tool runs, the window's wait handles each event when it comes, not at the end of
// the wait, and lasts until its time or until a handle is ready, whichever comes first.
TEST_F(ViewTest, TheWaitHandlesEventsAsTheyComeUntilAHandleIsReadyOrItsTime) {
    // The pipe gives a handle whose readiness the test controls: the read end becomes ready once a
    // byte is written to the other end.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    QElapsedTimer clock;
    clock.start();
    // Stays at −1 if the timer is never handled, and the check for at least 10 then fails.
    qint64 handledAt = -1;
    QTimer::singleShot(10, &window, [&] { handledAt = clock.elapsed(); });
    // Nothing has been written to the pipe yet, so this wait can end only by its time.
    window.HandleEventsUntil({ends[0]}, platform::WaitClock::now() + 100ms);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(handledAt, 10);
    // Handled at once, the timer reads a little over 10 ms; handled at the end of the wait, it
    // would read about 100. The limit of 60 separates the two and leaves room for a slow machine.
    EXPECT_LT(handledAt, 60) << "handled as it came, not when the wait was over";
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 200);

    // The byte arrives about 10 ms into a wait of 10 s, so returning within one second shows that
    // the handle ended it and not the time.
    QTimer::singleShot(10, &window, [&] { EXPECT_EQ(::write(ends[1], "x", 1), 1); });
    clock.restart();
    window.HandleEventsUntil({ends[0]}, platform::WaitClock::now() + 10s);
    EXPECT_LT(clock.elapsed(), 1000) << "the ready handle did not end the wait";
    ::close(ends[0]);
    ::close(ends[1]);
}

// Enter presses the button that has the focus and nothing else; Escape presses nothing.
TEST_F(ViewTest, EnterPressesTheFocusedButtonOnly) {
    // One answer is enough, as only the last of the four keys may open a dialog.
    services.fileAnswers = {std::nullopt};
    QTest::keyClick(&Box("txtTitle"), Qt::Key_Return);
    QTest::keyClick(&Find<QCheckBox>("cckSimulate"), Qt::Key_Return);
    QTest::keyClick(&Find<QPushButton>("cmdLoad"), Qt::Key_Escape);
    // A click may be carried out a little after its key, so waiting events are handled before the
    // list is checked; a late dialog would otherwise go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.filesAsked.empty());
    QTest::keyClick(&Find<QPushButton>("cmdLoad"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(services.filesAsked.size(), 1u);
}

// Alt with a label's underlined letter gives its control the focus; an option group takes it
// at its selected button, which stays the one selected.
TEST_F(ViewTest, AccessKeysReachTheirControls) {
    // Access keys are shortcuts, which Qt delivers only in the active window, so nothing below can
    // work until the window is active.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The design selects optMPA. Choosing another button shows that Alt+Y goes to the selected one
    // and not to a fixed one.
    mainForm.SetSelected(At("optAC3_2"), true);
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_T, "txtTitle"},
        {Qt::Key_V, "txtVOBFolder"},
        {Qt::Key_F, "txtOutputFolder"},
        {Qt::Key_J, "txtJavaPath"},
        {Qt::Key_X, "txtProjectXPath"},
        {Qt::Key_G, "txtDGIndexPath"},
        {Qt::Key_N, "txtDGDecodePath"},
        {Qt::Key_M, "txtmpasourcePath"},
        {Qt::Key_Y, "optAC3_2"},
        {Qt::Key_D, "txtVirtualDubFolder"},
        {Qt::Key_C, "txtVirtualDubConfiguration"},
        {Qt::Key_P, "txtTop"},
        {Qt::Key_E, "txtLeft"},
        {Qt::Key_H, "txtRight"},
        {Qt::Key_B, "txtBottom"},
        {Qt::Key_R, "txtStartOffset"},
        {Qt::Key_O, "txtStopOffset"},
        {Qt::Key_I, "txtARInput"},
        {Qt::Key_U, "txtAROutput"},
    };
    // Each key goes to the window itself, whichever control the key before it left with the focus.
    for (const auto& [key, control] : keys) {
        QTest::keyClick(&window, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), &Find(control)) << control;
    }
    EXPECT_TRUE(Find<QRadioButton>("optAC3_2").isChecked());
    EXPECT_FALSE(Find<QRadioButton>("optMPA").isChecked());
    services.fileAnswers = {std::nullopt, std::nullopt};
    // A button's access key shows it pressed for a moment, then clicks it.
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    // The first dialog is awaited before the next key is sent, so the requests arrive in a known
    // order and the second one is the Save.
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.filesAsked.size() == 1; }, 5000));
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.filesAsked.size() == 2; }, 5000));
    ASSERT_EQ(services.filesAsked.size(), 2u) << "Load, then Save";
    EXPECT_EQ(services.filesAsked[1].kind, form::FileRequest::Save);
}

TEST_F(ViewTest, TheCaptionIsTheWindowsTitle) {
    EXPECT_EQ(window.windowTitle(), "Kestrova");
    // The dash lies outside ASCII, so this also checks that the caption's bytes are taken as
    // UTF-8.
    window.SetCaption("Kestrova \u2013 Indexing 0:00:07");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Kestrova \u2013 Indexing 0:00:07"));
}

TEST_F(ViewTest, TheCloseBoxStoresTheSettings) {
    // A count and not a flag, so that storing twice on one close would fail as well.
    int stores = 0;
    services.onUnload = [&] { ++stores; };
    window.close();
    EXPECT_EQ(stores, 1);
}

} // namespace
} // namespace kestrova::ui
