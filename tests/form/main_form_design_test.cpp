#include "form/main_form_design.h"

#include "fake_main_view.h"
#include "form/focus_order.h"
#include "form/main_form.h"
#include "form/option_group.h"
#include "scripted_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;

TEST(MainFormDesignTest, ContainersComeFirstAndEveryTabPositionIsTakenOnce) {
    const auto design = MainFormDesign();
    ASSERT_EQ(design.size(), 65u);
    std::set<std::string> seen;
    std::set<int> tabs;
    for (const ControlDesign& control : design) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(seen.insert(control.name).second) << "names are unique";
        if (control.container) {
            EXPECT_TRUE(seen.count(control.container)) << "the container comes before";
            EXPECT_EQ(design[static_cast<size_t>(MainFormPosition(control.container))].kind,
                      Design::Frame);
        }
        if (control.kind != Design::FileDialog) {
            EXPECT_TRUE(tabs.insert(control.tab).second) << "tab " << control.tab;
        }
    }
    EXPECT_EQ(*tabs.begin(), 0);
    EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size()) - 1);
    EXPECT_EQ(design[static_cast<size_t>(MainFormPosition("cmdStart"))].tab, 0);
}

TEST(MainFormDesignTest, KeepsTheDesignsExactTexts) {
    const auto at = [](const char* name) {
        return MainFormDesign()[static_cast<size_t>(MainFormPosition(name))];
    };
    EXPECT_STREQ(at("Frame1").caption, " Crop");
    EXPECT_STREQ(at("Frame1").toolTip, "Before Aspect Ratio Filter");
    EXPECT_STREQ(at("Label14").caption, "Bottom ");
    EXPECT_STREQ(at("Label8").caption, "virtualdub.vcf Full File Name");
    EXPECT_STREQ(at("optAC3_3").caption, "AC3 ch. 3");
    EXPECT_STREQ(at("cmdBrowseVOBFolder").toolTip, "Change Directory");
    EXPECT_EQ(at("OptionHibernate").height, 195);
    EXPECT_EQ(at("txtmpasourcePath").top, 1680);
    EXPECT_EQ(Pixels(kMainFormWidth), 602);
    EXPECT_EQ(Pixels(kMainFormHeight), 573);
    EXPECT_EQ(Pixels(kMainFormWidth, 120), 753) << "to the nearest pixel";
    EXPECT_THROW(MainFormPosition("txtMissing"), std::invalid_argument);
    EXPECT_STREQ(at("cmdPreview").caption, "&Preview ...");
    const auto preview = [](const char* name) {
        return PreviewFormDesign()[static_cast<size_t>(PreviewFormPosition(name))];
    };
    EXPECT_STREQ(preview("cmdDetect").caption, "&Detect borders");
    EXPECT_STREQ(preview("cmdAspect").caption, "&Aspect from the stream");
    EXPECT_THROW(PreviewFormPosition("cmdMissing"), std::invalid_argument);
}

TEST(MainFormDesignTest, TheFormListsItsControlsForTheSettingsWalkInTheWindowsOrder) {
    testing::FakeMainView view;
    testing::ScriptedServices services;
    MainForm form(view, services.Services());
    const std::vector<ControlInfo> controls = form.Controls();
    ASSERT_EQ(controls.size(), MainFormDesign().size());
    std::map<ControlKind, int> kinds;
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].name, MainFormDesign()[i].name);
        EXPECT_FALSE(controls[i].index.has_value()) << "the window has no control arrays";
        ++kinds[controls[i].kind];
    }
    EXPECT_EQ(kinds[ControlKind::TextBox], 18);
    EXPECT_EQ(kinds[ControlKind::CheckBox], 4);
    EXPECT_EQ(kinds[ControlKind::OptionButton], 8);
    EXPECT_EQ(form.Name(), "MainForm");
}

// The names of the controls at positions in design.
std::vector<std::string> Names(std::span<const ControlDesign> design,
                               const std::vector<int>& positions) {
    std::vector<std::string> names;
    names.reserve(positions.size());
    for (int position : positions)
        names.push_back(design[static_cast<size_t>(position)].name);
    return names;
}

TEST(FocusOrderTest, FollowsTheTabValuesFromStartThroughTheControlsThatTakeTheFocus) {
    const std::vector<std::string> order = Names(MainFormDesign(), FocusOrder(MainFormDesign()));
    ASSERT_EQ(order.size(), 37u);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 8),
                ElementsAre("cmdStart", "txtTop", "txtBottom", "txtLeft", "txtRight",
                            "txtStartOffset", "txtStopOffset", "txtAROutput"));
    EXPECT_EQ(order.back(), "cmdPreview");
    for (const std::string& name : order) {
        const Design kind = MainFormDesign()[static_cast<size_t>(MainFormPosition(name))].kind;
        EXPECT_TRUE(TakesFocus(kind)) << name;
        EXPECT_NE(kind, Design::Label) << name;
    }
    EXPECT_THAT(Names(VobFilesFormDesign(), FocusOrder(VobFilesFormDesign())),
                ElementsAre("VobFilesList", "cmdOK", "cmdCancel"));
    // The slider first, so that its keys work as the preview opens.
    EXPECT_THAT(Names(PreviewFormDesign(), FocusOrder(PreviewFormDesign())),
                ElementsAre("sldPosition", "cmdDetect", "cmdAspect"));
}

TEST(FocusOrderTest, TheTabOrderHoldsFramesAndLabelsButNotTheFileDialog) {
    const std::vector<std::string> order = Names(MainFormDesign(), TabOrder(MainFormDesign()));
    ASSERT_EQ(order.size(), MainFormDesign().size() - 1);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 4),
                ElementsAre("cmdStart", "Frame1", "txtTop", "txtBottom"));
    EXPECT_EQ(std::find(order.begin(), order.end(), "CommonDialog1"), order.end());
}

TEST(CancelButtonTest, ThePickerHasAnnullaAndTheMainWindowNone) {
    EXPECT_EQ(CancelButton(VobFilesFormDesign()), VobFilesFormPosition("cmdCancel"));
    EXPECT_EQ(CancelButton(MainFormDesign()), std::nullopt);
}

TEST(OptionGroupTest, AnOptionsGroupIsTheOtherOptionsOfItsContainer) {
    EXPECT_THAT(Names(MainFormDesign(),
                      OtherOptionsOfGroup(MainFormDesign(), MainFormPosition("OptionSuspend"))),
                ElementsAre("OptionHibernate", "OptionNothing"));
    EXPECT_THAT(
        Names(MainFormDesign(), OtherOptionsOfGroup(MainFormDesign(), MainFormPosition("optMPA"))),
        ElementsAre("optWav", "optAC3_3", "optAC3_2", "optAC3"));
}

TEST(VobFilesFormDesignTest, ListFirstInTheFocusOrderThenOKThenAnnulla) {
    const auto design = VobFilesFormDesign();
    ASSERT_EQ(design.size(), 3u);
    EXPECT_STREQ(design[0].name, "cmdCancel");
    EXPECT_STREQ(design[0].caption, "Annulla");
    EXPECT_EQ(design[0].tab, 2);
    EXPECT_STREQ(design[1].name, "cmdOK");
    EXPECT_EQ(design[1].tab, 1);
    EXPECT_EQ(design[2].kind, Design::CheckListBox);
    EXPECT_EQ(design[2].tab, 0);
    EXPECT_EQ(VobFilesFormPosition("VobFilesList"), 2);
    EXPECT_THROW(VobFilesFormPosition("txtTitle"), std::invalid_argument);
    EXPECT_EQ(Pixels(kVobFilesFormWidth), 298);
    EXPECT_EQ(Pixels(kVobFilesFormHeight), 365);
}

} // namespace
} // namespace kestrova::form
