// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/temp_folder.h"
#include "settings/form_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;
using testing::FormTest;
using testing::TempFolder;
using testing::WriteBytes;

// Tests which controls carry the attention colour and what turns them normal. Each of seven text
// boxes loses it through a character typed into that box, while the end options frame and its
// three options lose it together. OrangeSurfaces collects the names the form still marks and holds
// the view against them; AllBut builds the expected set from the two name lists, so a test comes
// down to comparing two sets.
const char* const kOrangeBoxes[] = {"txtTitle", "txtTop",         "txtBottom",    "txtLeft",
                                    "txtRight", "txtStartOffset", "txtStopOffset"};
// The frame stands here with its options because choosing one repaints all four. A name added here
// is expected orange at the start and normal after a restored Hibernate.
const char* const kEndGroup[] = {"frmEndOptions", "OptionHibernate", "OptionSuspend",
                                 "OptionNothing"};

class AttentionTest : public FormTest {
protected:
    // The surfaces that still show the attention colour, by the form's state; the view must
    // show the same.
    std::set<std::string> OrangeSurfaces() {
        // Walks the whole design and not just the two lists above, so a control that is orange
        // without being listed lands in the set and fails the comparison.
        std::set<std::string> orange;
        for (const ControlDesign& design : MainFormDesign()) {
            const bool marked = form.HasAttention(design.name);
            EXPECT_EQ(view[design.name].background == Background::Attention, marked) << design.name;
            if (marked)
                orange.insert(design.name);
        }
        return orange;
    }
    // Both lists less the names in normal: an empty argument gives 7 + 4 = 11 names. A name in
    // neither list is ignored without a word, so a misspelt exception leaves the real control
    // expected as orange.
    std::set<std::string> AllBut(const std::set<std::string>& normal) {
        std::set<std::string> orange;
        for (const char* name : kOrangeBoxes)
            if (!normal.count(name))
                orange.insert(name);
        for (const char* name : kEndGroup)
            if (!normal.count(name))
                orange.insert(name);
        return orange;
    }
};

TEST_F(AttentionTest, ElevenSurfacesStartOrangeAndNoOther) {
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
    EXPECT_EQ(kAttentionColour, (Rgb{255, 192, 128}));
}

TEST_F(AttentionTest, EachOrangeBoxAnswersForItselfOnly) {
    // Each box gets its own form, since a box typed into stays normal and would spoil the count
    // for the next one.
    for (const char* name : kOrangeBoxes) {
        testing::FakeMainView freshView;
        testing::ScriptedServices freshServices;
        MainForm fresh(freshView, freshServices.Services());
        fresh.CharacterInput(MainFormPosition(name));
        for (const char* other : kOrangeBoxes)
            EXPECT_EQ(fresh.HasAttention(other), std::string(other) != name)
                << "typing into " << name << ", looking at " << other;
        EXPECT_EQ(freshView[name].background, Background::Normal);
    }
}

TEST_F(AttentionTest, CharactersInOtherBoxesChangeNoColour) {
    form.CharacterInput(Position("txtVOBFolder"));
    form.CharacterInput(Position("txtARInput"));
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
}

TEST_F(AttentionTest, EveryKeyPressSetsTheColourAgain) {
    // Emptied so that only the two key presses are recorded. Two entries for one box show that the
    // colour is set even where it is normal already.
    view.backgroundsSet.clear();
    form.CharacterInput(Position("txtTop"));
    form.CharacterInput(Position("txtTop"));
    EXPECT_THAT(view.backgroundsSet, ElementsAre("txtTop", "txtTop"));
}

TEST_F(AttentionTest, AnyEndOptionChosenTurnsTheWholeGroupNormalInOrder) {
    // Tried in another order than the repaint expected below, which shows that the order does not
    // follow the option chosen. OptionNothing counts too, although the form starts with it
    // selected.
    for (const char* option : {"OptionNothing", "OptionSuspend", "OptionHibernate"}) {
        testing::FakeMainView freshView;
        testing::ScriptedServices freshServices;
        MainForm fresh(freshView, freshServices.Services());
        freshView.backgroundsSet.clear();
        fresh.OptionChosen(MainFormPosition(option));
        EXPECT_THAT(freshView.backgroundsSet, ElementsAre("frmEndOptions", "OptionHibernate",
                                                          "OptionSuspend", "OptionNothing"))
            << option;
    }
}

TEST_F(AttentionTest, AnAudioOptionChangesNoColour) {
    form.OptionChosen(Position("optWav"));
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
}

TEST_F(AttentionTest, ARestoredHibernateClearsTheGroupButRestoredTextsStayOrange) {
    TempFolder folder;
    WriteBytes(folder / "restore.ini",
               "[MainForm]\r\ntxtTitle=Movie\r\ntxtTop=16\r\nOptionHibernate=1\r\n"
               "OptionNothing=0\r\n");
    IniFile::LoadFormSettings(form, folder / "restore.ini");
    EXPECT_TRUE(view["OptionHibernate"].selected);
    EXPECT_FALSE(view["OptionNothing"].selected);
    EXPECT_EQ(view["txtTitle"].text, "Movie");
    // Only the four names of the group are excepted. The title and the top value came from the
    // file and not from typing, so all seven boxes are still expected orange.
    EXPECT_EQ(OrangeSurfaces(), AllBut({std::begin(kEndGroup), std::end(kEndGroup)}));
}

TEST_F(AttentionTest, ARestoredDoNothingChangesNoSelectionAndLeavesTheGroupOrange) {
    TempFolder folder;
    // These values match what the form starts with, so the restore has no selection to change and
    // the group is not repainted.
    WriteBytes(folder / "restore.ini", "[MainForm]\r\nOptionSuspend=0\r\nOptionNothing=1\r\n");
    IniFile::LoadFormSettings(form, folder / "restore.ini");
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
}

} // namespace
} // namespace kestrova::form
