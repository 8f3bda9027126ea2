// SPDX-License-Identifier: GPL-2.0-or-later
// The rules that every window's view carries out the same way, decided once here: check
// states, option groups selected from code, what the window starts with, the VOB selection
// and the owner of each dialog.
#include "form/check_states.h"

#include "form_fixture.h"
#include "selected_options.h"
#include "support/error_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;

// A toolkit's states, told apart from the check values they stand for.
enum class Native { Off, On, Grey, Other };
constexpr CheckStates<Native> kNative = {Native::Off, Native::On, Native::Grey};

TEST(CheckStatesTest, EachValueHasItsStateAndBack) {
    EXPECT_EQ(ToolkitCheckState(kNative, 0), Native::Off);
    EXPECT_EQ(ToolkitCheckState(kNative, 1), Native::On);
    EXPECT_EQ(ToolkitCheckState(kNative, 2), Native::Grey);
    EXPECT_EQ(CheckValueOf(kNative, Native::Off), 0);
    EXPECT_EQ(CheckValueOf(kNative, Native::On), 1);
    EXPECT_EQ(CheckValueOf(kNative, Native::Grey), 2);
    EXPECT_EQ(CheckValueOf(kNative, Native::Other), 0) << "a state of none of the three";
}

TEST(CheckStatesTest, AValueOutsideNoughtToTwoIsRefusedAsAnInvalidPropertyValue) {
    for (const CheckValue value : {CheckValue{-1}, CheckValue{3}, CheckValue{32767}}) {
        try {
            (void)ToolkitCheckState(kNative, value);
            ADD_FAILURE() << value << " was taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Info().number, 380) << value;
        }
    }
}

TEST(CheckStatesTest, AClickTicksOrClearsButNeverGreys) {
    EXPECT_EQ(CheckValueAfterClick(0), 1);
    EXPECT_EQ(CheckValueAfterClick(1), 0);
    EXPECT_EQ(CheckValueAfterClick(2), 1) << "a greyed box is ticked";
}

class ControlRulesTest : public testing::FormTest {
protected:
    std::vector<std::string> Selected() {
        return testing::SelectedOptions(
            [this](const char* option) { return view[option].selected; });
    }
};

TEST_F(ControlRulesTest, TheFormSetsWhatTheWindowStartsWith) {
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optMPA"));
    EXPECT_EQ(view["Frame1"].toolTip, "Before Aspect Ratio Filter");
    for (const char* button :
         {"cmdBrowseVOBFolder", "cmdBrowseOutputFolder", "cmdBrowseVirtualDubConfiguration"})
        EXPECT_EQ(view[button].toolTip, "Change Directory") << button;
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "");
}

// A toolkit's call to tick an option button leaves the rest of its group ticked; the form
// clears them, and only them.
TEST_F(ControlRulesTest, SelectingFromCodeClearsItsGroupOnlyAndClearingMayLeaveItEmpty) {
    form.SetSelected(Position("optWav"), true);
    EXPECT_THAT(Selected(), ElementsAre("OptionNothing", "optWav"));
    form.SetSelected(Position("OptionHibernate"), true);
    EXPECT_THAT(Selected(), ElementsAre("OptionHibernate", "optWav"));
    // A settings file may leave a group without any selection.
    form.SetSelected(Position("optWav"), false);
    EXPECT_THAT(Selected(), ElementsAre("OptionHibernate", ""));
    form.SetSelected(Position("optAC3"), false);
    EXPECT_THAT(Selected(), ElementsAre("OptionHibernate", "")) << "clearing touches no other";
}

// The selection is the form's own: the tool-tip only shows it, and the run reads it from the
// form.
TEST_F(ControlRulesTest, TheVobSelectionIsTheFormsAndTheToolTipShowsIt) {
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "VTS_01_1.VOB;VTS_01_2.VOB");
    view["txtVOBFolder"].toolTip = "changed by nobody";
    EXPECT_EQ(form.Read(&JobSettings::VOBSelection), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(form.VobSelection(), "VTS_01_1.VOB;VTS_01_2.VOB");
}

TEST_F(ControlRulesTest, TheFormDecidesEachDialogsOwner) {
    services.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    services.folderAnswers = {"", ""};
    Click("cmdLoad");
    Click("cmdSave");
    Click("cmdBrowseVirtualDubConfiguration");
    Click("cmdBrowseVOBFolder");
    Click("cmdBrowseOutputFolder");
    std::vector<WindowHandle> fileOwners;
    for (const FileRequest& request : services.filesAsked)
        fileOwners.push_back(request.owner);
    EXPECT_THAT(fileOwners,
                ElementsAre(testing::FakeMainView::kHandle, testing::FakeMainView::kHandle,
                            testing::FakeMainView::kHandle));
    EXPECT_THAT(services.folderOwners,
                ElementsAre(testing::FakeMainView::kHandle, testing::FakeMainView::kHandle));
}

// Enter presses the button that has the focus, and nothing where a box has it.
TEST_F(ControlRulesTest, EnterPressesOnlyAFocusedButton) {
    services.fileAnswers = {std::nullopt};
    form.EnterPressed(Position("txtTitle"));
    form.EnterPressed(Position("cckSimulate"));
    form.EnterPressed(Position("optWav"));
    EXPECT_TRUE(services.filesAsked.empty());
    form.EnterPressed(Position("cmdLoad"));
    view.RunLater();
    EXPECT_EQ(services.filesAsked.size(), 1u);
}

} // namespace
} // namespace kestrova::form
