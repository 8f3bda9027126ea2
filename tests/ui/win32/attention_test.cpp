// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_driver.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include <imm.h>

namespace kestrova::ui::win32 {
namespace {

using testing::GroundOf;
using testing::kAttention;
using testing::PixelOf;

// txtTitle must stay first: the typing test skips the first entry to check that the other six
// boxes keep their colour.
constexpr const char* kOrangeBoxes[] = {"txtTitle", "txtTop",         "txtBottom",    "txtLeft",
                                        "txtRight", "txtStartOffset", "txtStopOffset"};
constexpr const char* kEndOptions[] = {"OptionNothing", "OptionSuspend", "OptionHibernate"};

class AttentionTest : public ::testing::Test, public testing::WindowDriver {
protected:
    // A point inside the frame "At the end" that no control covers, as the window draws it.
    COLORREF EndOptionsGround() {
        // The point lies six pixels in from the frame's lower right corner. It is read from the
        // main window, so the frame's place is used as a position in that window.
        const RECT frame = testing::PlaceOf(Control("frmEndOptions"));
        return PixelOf(window.Window(), frame.right - 6, frame.bottom - 6);
    }
};

// The eleven are the seven boxes, the three end options and the ground of the frame around those
// options. The last two checks show that a box and an option outside the group have the ordinary
// system colours.
TEST_F(AttentionTest, TheElevenSurfacesStartInTheAttentionColour) {
    for (const char* box : kOrangeBoxes)
        EXPECT_EQ(GroundOf(Control(box)), kAttention) << box;
    for (const char* option : kEndOptions)
        EXPECT_EQ(GroundOf(Control(option)), kAttention) << option;
    EXPECT_EQ(EndOptionsGround(), kAttention);
    EXPECT_EQ(GroundOf(Control("txtVOBFolder")), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GroundOf(Control("optMPA")), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(AttentionTest, TypingIntoTheTitleClearsItsColourAndNoOther) {
    // 'T' is a virtual key here, pressed without Shift, so the box receives a lower-case "t".
    Press("txtTitle", {{'T'}});
    EXPECT_EQ(Text("txtTitle"), "t");
    EXPECT_FALSE(mainForm.HasAttention("txtTitle"));
    EXPECT_EQ(GroundOf(Control("txtTitle")), ::GetSysColor(COLOR_WINDOW));
    for (const char* box : std::span(kOrangeBoxes).subspan(1))
        EXPECT_EQ(GroundOf(Control(box)), kAttention) << box;
    EXPECT_EQ(EndOptionsGround(), kAttention);
}

struct KeyCase {
    const char* what;
    // Virtual keys pressed together, modifiers first, as in VK_CONTROL and then 'C'.
    std::vector<WORD> chord;
    // True where Windows turns the key into a character message, which includes control
    // characters: Backspace, Escape and Ctrl+C send one. Arrows and Delete do not, even though
    // Delete can change the text.
    bool delivers;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.what;
}

class AttentionKeyTest : public AttentionTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AttentionKeyTest, OnlyKeysThatDeliverACharacterReachTheForm) {
    // Gives the editing keys some text to work on. Setting it must not clear the colour itself, or
    // the cases that deliver no character would fail.
    SetText("txtStopOffset", "250");
    Press("txtStopOffset", {GetParam().chord});
    EXPECT_EQ(mainForm.HasAttention("txtStopOffset"), !GetParam().delivers);
    EXPECT_EQ(GroundOf(Control("txtStopOffset")) == kAttention, !GetParam().delivers);
    EXPECT_TRUE(mainForm.HasAttention("txtStartOffset"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, AttentionKeyTest, ::testing::Values(
    KeyCase{"letter", {'X'}, true},
    KeyCase{"digit", {'4'}, true},
    KeyCase{"space", {VK_SPACE}, true},
    KeyCase{"Backspace", {VK_BACK}, true},
    KeyCase{"Enter", {VK_RETURN}, true},
    KeyCase{"Escape", {VK_ESCAPE}, true},
    KeyCase{"Ctrl+C", {VK_CONTROL, 'C'}, true},
    KeyCase{"Ctrl+V", {VK_CONTROL, 'V'}, true},
    KeyCase{"left arrow", {VK_LEFT}, false},
    KeyCase{"right arrow", {VK_RIGHT}, false},
    KeyCase{"Delete", {VK_DELETE}, false},
    KeyCase{"End", {VK_END}, false},
    KeyCase{"Shift+Insert", {VK_SHIFT, VK_INSERT}, false}));
// clang-format on

TEST_F(AttentionTest, BackspaceInAnEmptyBoxClearsItsColour) {
    // The box stays empty, so it is the arrival of the character that clears the colour and not a
    // change of the text.
    Press("txtLeft", {{VK_BACK}});
    EXPECT_EQ(Text("txtLeft"), "");
    EXPECT_FALSE(mainForm.HasAttention("txtLeft"));
}

TEST_F(AttentionTest, CommittedTextOfAnInputMethodClearsTheColourButTextBeingComposedNot) {
    // The two messages to this box differ in their flag: GCS_COMPSTR reports text still being
    // composed, GCS_RESULTSTR text that is final.
    HWND box = Control("txtTop");
    ::SendMessageW(box, WM_IME_COMPOSITION, L'e', GCS_COMPSTR);
    EXPECT_TRUE(mainForm.HasAttention("txtTop")) << "text being composed is no character yet";
    ::SendMessageW(box, WM_IME_COMPOSITION, L'\u00e9', GCS_RESULTSTR);
    EXPECT_FALSE(mainForm.HasAttention("txtTop"));

    ::SendMessageW(Control("txtBottom"), WM_IME_CHAR, L'\u00e9', 1);
    // WM_IME_CHAR is a second way for such a character to arrive. It is tried on another box
    // because txtTop has already lost its colour.
    EXPECT_FALSE(mainForm.HasAttention("txtBottom"));
}

TEST_F(AttentionTest, AClickOnSuspendClearsTheWholeEndOptionGroup) {
    // One click has to clear all three options and the frame's ground, while the seven boxes keep
    // theirs.
    Click("OptionSuspend");
    for (const char* option : kEndOptions)
        EXPECT_NE(GroundOf(Control(option)), kAttention) << option;
    EXPECT_EQ(EndOptionsGround(), ::GetSysColor(COLOR_BTNFACE));
    for (const char* box : kOrangeBoxes)
        EXPECT_EQ(GroundOf(Control(box)), kAttention) << box;
}

} // namespace
} // namespace kestrova::ui::win32
