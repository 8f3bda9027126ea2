// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/main_form_design.h"

#include "fake_main_view.h"
#include "form/design_layout.h"
#include "form/focus_order.h"
#include "form/main_form.h"
#include "form/option_group.h"
#include "scripted_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;

// Checks the tables that describe the main window, the VOB file picker and the preview, and what
// is derived from them: focus and tab order, access keys, the Cancel button, control widths and
// option groups. A control is known by its position, its index in its window's table; the Position
// functions turn a name into one, and the derived functions work with positions too. Names turns
// them back so that a failed expectation is readable. Expected values are written out here, so
// adding, moving or renaming a control means changing them as well.
TEST(MainFormDesignTest, ContainersComeFirstAndEveryTabPositionIsTakenOnce) {
    const auto design = MainFormDesign();
    ASSERT_EQ(design.size(), 65u);
    std::set<std::string> seen;
    std::set<int> tabs;
    for (const ControlDesign& control : design) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(seen.insert(control.name).second) << "names are unique";
        // A null container means that the control lies in no frame. Otherwise its frame must
        // already be in the set, so that going through the table in order meets the frame before
        // what goes into it.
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
    // With no tab taken twice, a lowest value of 0 and a highest of one less than the count leave
    // no gap: 64 controls fill 0 to 63.
    EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size()) - 1);
    EXPECT_EQ(design[static_cast<size_t>(MainFormPosition("cmdStart"))].tab, 0);
}

TEST(MainFormDesignTest, KeepsTheDesignsExactTexts) {
    // The lambda returns a copy of the table's entry. Its texts are C strings, so they are
    // compared with EXPECT_STREQ; EXPECT_EQ would compare the pointers.
    const auto at = [](const char* name) {
        return MainFormDesign()[static_cast<size_t>(MainFormPosition(name))];
    };
    EXPECT_STREQ(at("Frame1").caption, " Crop");
    EXPECT_STREQ(at("Frame1").toolTip, "Before Aspect Ratio Filter");
    EXPECT_STREQ(at("Label14").caption, "&Bottom ");
    EXPECT_STREQ(at("Label8").caption, "virtualdub.v&cf Full File Name");
    EXPECT_STREQ(at("optAC3_3").caption, "AC3 ch. 3");
    EXPECT_STREQ(at("cmdBrowseVOBFolder").toolTip, "Change Directory");
    EXPECT_EQ(at("OptionHibernate").height, 195);
    EXPECT_EQ(at("txtmpasourcePath").top, 1680);
    EXPECT_EQ(Pixels(kMainFormWidth), 602);
    EXPECT_EQ(Pixels(kMainFormHeight), 573);
    EXPECT_EQ(Pixels(kMainFormWidth, 120), 753) << "to the nearest pixel";
    EXPECT_THROW(MainFormPosition("txtMissing"), std::invalid_argument);
    EXPECT_STREQ(at("cmdPreview").caption, "Previe&w ...");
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
    // The extra entry is VOBSelection, which has no control in the table: 65 + 1 = 66. A wrong
    // count ends the test here, before the loop compares by index.
    ASSERT_EQ(controls.size(), MainFormDesign().size() + 1);
    std::map<ControlKind, int> kinds;
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].name,
                  i < MainFormDesign().size() ? MainFormDesign()[i].name : "VOBSelection");
        EXPECT_FALSE(controls[i].index.has_value()) << "the window has no control arrays";
        ++kinds[controls[i].kind];
    }
    EXPECT_EQ(controls.back().kind, ControlKind::TextBox) << "the selection is stored as text";
    // Eighteen text boxes of the window and VOBSelection. The map needs no setting up, as
    // operator[] starts a new kind at zero.
    EXPECT_EQ(kinds[ControlKind::TextBox], 19);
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

// From Start down the left column and then the right, each frame in reading order, and back
// by Load, Save and Preview to Start.
TEST(FocusOrderTest, GoesFromStartDownTheLeftColumnThenTheRightToLoadSaveAndPreview) {
    const std::vector<std::string> order = Names(MainFormDesign(), FocusOrder(MainFormDesign()));
    EXPECT_THAT(
        order, ElementsAre(
                   "cmdStart", "txtTitle", "txtVOBFolder", "cmdBrowseVOBFolder", "txtOutputFolder",
                   "cmdBrowseOutputFolder", "txtJavaPath", "txtProjectXPath", "txtDGIndexPath",
                   "txtDGDecodePath", "txtmpasourcePath", "optMPA", "optAC3", "optAC3_2",
                   "optAC3_3", "optWav", "txtVirtualDubFolder", "txtVirtualDubConfiguration",
                   "cmdBrowseVirtualDubConfiguration", "txtTop", "txtLeft", "txtRight", "txtBottom",
                   "txtStartOffset", "txtStopOffset", "txtARInput", "txtAROutput", "cckSimulate",
                   "cckRunDemultiplexing", "cckRunReindexing", "cckRunCompression", "OptionNothing",
                   "OptionSuspend", "OptionHibernate", "cmdLoad", "cmdSave", "cmdPreview"));
    for (const std::string& name : order) {
        const Design kind = MainFormDesign()[static_cast<size_t>(MainFormPosition(name))].kind;
        EXPECT_TRUE(TakesFocus(kind)) << name;
        EXPECT_NE(kind, Design::Label) << name;
    }
    // The picker's table holds Cancel, OK and the list with tabs 2, 1 and 0, so its focus order is
    // the reverse of its table order.
    EXPECT_THAT(Names(VobFilesFormDesign(), FocusOrder(VobFilesFormDesign())),
                ElementsAre("VobFilesList", "cmdOK", "cmdCancel"));
    // The slider first, so that its keys work as the preview opens.
    EXPECT_THAT(Names(PreviewFormDesign(), FocusOrder(PreviewFormDesign())),
                ElementsAre("sldPosition", "cmdDetect", "cmdAspect"));
}

TEST(FocusOrderTest, TheTabOrderHoldsFramesAndLabelsButNotTheFileDialog) {
    const std::vector<std::string> order = Names(MainFormDesign(), TabOrder(MainFormDesign()));
    ASSERT_EQ(order.size(), MainFormDesign().size() - 1);
    // Parentheses matter here: with braces the vector would hold the two iterators instead of the
    // four names. The size check above makes begin() + 4 valid. Label20 comes just before
    // txtTitle, which is what gives that label's access key its target.
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 4),
                ElementsAre("cmdStart", "Frame4", "Label20", "txtTitle"));
    EXPECT_EQ(std::find(order.begin(), order.end(), "CommonDialog1"), order.end());
}

// Each label's access key reaches the control it names, the one after it in the tab order.
TEST(AccessKeyTest, EachLabelReachesTheControlItNames) {
    const std::pair<const char*, const char*> labels[] = {
        {"Label20", "txtTitle"},
        {"Label21", "txtVOBFolder"},
        {"Label19", "txtOutputFolder"},
        {"Label9", "txtJavaPath"},
        {"Label4", "txtProjectXPath"},
        {"Label5", "txtDGIndexPath"},
        {"Label7", "txtDGDecodePath"},
        {"Label10", "txtmpasourcePath"},
        {"Label1", "optMPA"},
        {"Label6", "txtVirtualDubFolder"},
        {"Label8", "txtVirtualDubConfiguration"},
        {"Label13", "txtTop"},
        {"Label11", "txtLeft"},
        {"Label12", "txtRight"},
        {"Label14", "txtBottom"},
        {"Label15", "txtStartOffset"},
        {"Label16", "txtStopOffset"},
        {"Label18", "txtARInput"},
        {"Label17", "txtAROutput"},
    };
    for (const auto& [label, control] : labels)
        EXPECT_EQ(AccessKeyTarget(MainFormDesign(), MainFormPosition(label)),
                  MainFormPosition(control))
            << label;
}

// Every label and captioned button has an access key, and no two share one.
TEST(AccessKeyTest, EveryLabelAndButtonHasAKeyOfItsOwn) {
    std::map<char, std::string> keys;
    for (const ControlDesign& control : MainFormDesign()) {
        // The comparison below goes both ways: these kinds must have an ampersand, and other
        // kinds, such as option buttons and frames, must not.
        const bool needsKey = control.kind == Design::Label ||
                              control.kind == Design::CentredLabel ||
                              control.kind == Design::Button;
        // A string_view can't be built from a null pointer, so a control without a caption needs
        // an empty one in the table, not null.
        const std::string_view caption = control.caption;
        const size_t mark = caption.find('&');
        EXPECT_EQ(mark != caption.npos, needsKey) << control.name;
        if (mark == caption.npos)
            continue;
        // An ampersand at the end of a caption would mark no letter, and reading the next
        // character would run past the view.
        ASSERT_LT(mark + 1, caption.size()) << control.name;
        // Keys are compared in lower case, so "&Bottom " gives b and "Previe&w ..." gives w. The
        // cast to unsigned char is needed because tolower is undefined for negative values other
        // than EOF.
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(caption[mark + 1])));
        EXPECT_TRUE(keys.emplace(key, control.name).second)
            << control.name << " and " << keys[key] << " share " << key;
    }
    // The loop would also pass if a label or button were dropped from the table; the total would
    // not.
    EXPECT_EQ(keys.size(), 23u);
}

// The position comes back as an optional, since a window may have no Cancel button; a caller has
// to handle the empty case.
TEST(CancelButtonTest, ThePickerHasCancelAndTheMainWindowNone) {
    EXPECT_EQ(CancelButton(VobFilesFormDesign()), VobFilesFormPosition("cmdCancel"));
    EXPECT_EQ(CancelButton(MainFormDesign()), std::nullopt);
}

// An option button's area ends where the next control of its row begins; other controls keep
// their designed widths.
TEST(DesignLayoutTest, AnOptionEndsWhereTheNextControlOfItsRowBegins) {
    const auto width = [](const char* name) {
        return ControlWidth(MainFormDesign(), MainFormPosition(name));
    };
    EXPECT_EQ(width("optMPA"), 720);
    EXPECT_EQ(width("optAC3"), 720);
    EXPECT_EQ(width("optAC3_2"), 1080);
    EXPECT_EQ(width("optAC3_3"), 1080);
    EXPECT_EQ(width("optWav"), 720);
    EXPECT_EQ(width("OptionNothing"), 1335) << "Suspend begins beyond it";
    EXPECT_EQ(width("cckRunReindexing"), 2655);
    EXPECT_EQ(width("Label21"), 4215) << "a label keeps its box";
    // Room is the distance from a control's left edge to the next control or the frame's edge, not
    // the width it takes: optWav has 4695 - 3840 = 855 but keeps its 720.
    EXPECT_EQ(RowRoom(MainFormDesign(), MainFormPosition("optWav")), 4695 - 3840)
        << "the last of a row reaches to its frame's edge";
    EXPECT_EQ(RowRoom(MainFormDesign(), MainFormPosition("cckSimulate")), 3615 - 240);
}

// The option asked about is left out of the result, and so are options in another frame: 1 + 2 and
// 1 + 4 account for the window's eight option buttons. ElementsAre also fixes the order of the
// result.
TEST(OptionGroupTest, AnOptionsGroupIsTheOtherOptionsOfItsContainer) {
    EXPECT_THAT(Names(MainFormDesign(),
                      OtherOptionsOfGroup(MainFormDesign(), MainFormPosition("OptionSuspend"))),
                ElementsAre("OptionHibernate", "OptionNothing"));
    EXPECT_THAT(
        Names(MainFormDesign(), OtherOptionsOfGroup(MainFormDesign(), MainFormPosition("optMPA"))),
        ElementsAre("optWav", "optAC3_3", "optAC3_2", "optAC3"));
}

TEST(VobFilesFormDesignTest, ListFirstInTheFocusOrderThenOKThenCancel) {
    const auto design = VobFilesFormDesign();
    ASSERT_EQ(design.size(), 3u);
    EXPECT_STREQ(design[0].name, "cmdCancel");
    EXPECT_STREQ(design[0].caption, "&Cancel");
    EXPECT_EQ(design[0].tab, 2);
    EXPECT_STREQ(design[1].name, "cmdOK");
    EXPECT_EQ(design[1].tab, 1);
    EXPECT_EQ(design[2].kind, Design::CheckListBox);
    EXPECT_EQ(design[2].tab, 0);
    EXPECT_EQ(VobFilesFormPosition("VobFilesList"), 2);
    // txtTitle is a control of the main window; the picker's lookup searches only its own table.
    EXPECT_THROW(VobFilesFormPosition("txtTitle"), std::invalid_argument);
    EXPECT_EQ(Pixels(kVobFilesFormWidth), 298);
    EXPECT_EQ(Pixels(kVobFilesFormHeight), 365);
}

} // namespace
} // namespace kestrova::form
