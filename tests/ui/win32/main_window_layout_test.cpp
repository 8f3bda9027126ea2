// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/design_layout.h"
#include "settings/program_copy_win32.h"
#include "system_dpi.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::Design;
using form::MainFormDesign;
using form::Pixels;
using testing::ClassOf;
using testing::ClientSizeOf;
using testing::PlaceOf;

// The control's place in the window: its own plus that of each frame around it, in twips.
POINT DesignedOffset(const ControlDesign& design) {
    // Design positions are relative to the containing frame, and frames can lie in frames, so the
    // loop climbs until a control has no container. The sum stays in twips: converting at each
    // level would add up rounding errors.
    POINT offset{design.left, design.top};
    for (const char* container = design.container; container != nullptr;) {
        const ControlDesign& frame =
            MainFormDesign()[static_cast<size_t>(form::MainFormPosition(container))];
        offset.x += frame.left;
        offset.y += frame.top;
        container = frame.container;
    }
    return offset;
}

RECT DesignedPlace(const ControlDesign& design, int dpi) {
    const POINT offset = DesignedOffset(design);
    const int left = Pixels(offset.x, dpi);
    const int top = Pixels(offset.y, dpi);
    // Asks ControlWidth for the width instead of reading it from the design entry, as done for the
    // height. Width and height are converted apart from the position, so a control's size in
    // pixels does not depend on where it stands.
    const int width = form::ControlWidth(MainFormDesign(), form::MainFormPosition(design.name));
    return {left, top, left + Pixels(width, dpi), top + Pixels(design.height, dpi)};
}

LONG_PTR StyleOf(HWND window) {
    return ::GetWindowLongPtrW(window, GWL_STYLE);
}

// Every control of the table as the window has made it, at dpi.
void ExpectTheDesignedControls(const MainWindow& main, int dpi) {
    HWND window = main.Window();
    for (const ControlDesign& design : MainFormDesign()) {
        SCOPED_TRACE(design.name);
        HWND control = main.Control(form::MainFormPosition(design.name));
        // The table lists the file dialog too, but it has no window to measure, so the remaining
        // checks are skipped.
        if (design.kind == Design::FileDialog) {
            EXPECT_EQ(control, nullptr) << "the file dialog is no visible control";
            continue;
        }
        ASSERT_NE(control, nullptr);
        // The frames are siblings of the controls drawn inside them, which is why the expected
        // place has to include the offsets of the frames.
        EXPECT_EQ(::GetParent(control), window) << "frames hold their controls only in the design";
        EXPECT_EQ(PlaceOf(control), DesignedPlace(design, dpi));
        // The VOB folder's label counts the files chosen, none yet.
        EXPECT_EQ(TextOf(control), std::string_view(design.name) == "Label21"
                                       ? form::VobFolderCaption("")
                                       : design.caption);
        EXPECT_EQ(testing::ShownToolTip(main, form::MainFormPosition(design.name)), design.toolTip);
        // A stock object has one handle for the whole process, so equal handles mean the same
        // font.
        EXPECT_EQ(::SendMessageW(control, WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(::GetStockObject(DEFAULT_GUI_FONT)))
            << "the system's dialog font";

        const LONG_PTR style = StyleOf(control);
        switch (design.kind) {
        case Design::Frame:
            EXPECT_EQ(ClassOf(control), L"Button");
            // A button's kind is a value in the low bits of its style, not a flag, so it is masked
            // out and compared as a whole.
            EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
            break;
        case Design::Label:
        case Design::CentredLabel:
            EXPECT_EQ(ClassOf(control), L"Static");
            EXPECT_EQ(style & SS_TYPEMASK,
                      design.kind == Design::CentredLabel ? SS_CENTER : SS_LEFT);
            break;
        case Design::TextBox:
        case Design::RightAlignedTextBox:
            EXPECT_EQ(ClassOf(control), L"Edit");
            // ES_LEFT is 0, so for a plain text box this checks that neither of the other
            // alignments is set.
            EXPECT_EQ(style & (ES_CENTER | ES_RIGHT),
                      design.kind == Design::RightAlignedTextBox ? ES_RIGHT : ES_LEFT);
            EXPECT_EQ(style & ES_MULTILINE, 0) << "single-line";
            break;
        case Design::CheckBox:
            // Not the automatic variant: a click does not change the tick by itself, and the
            // program has to set the new state.
            EXPECT_EQ(style & BS_TYPEMASK, BS_3STATE);
            EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
            break;
        case Design::OptionButton:
            // Automatic, unlike the check boxes: Windows selects the option clicked and clears the
            // others of its group.
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
            EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0),
                      design.selected ? BST_CHECKED : BST_UNCHECKED);
            break;
        case Design::Button:
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
            EXPECT_EQ(style & BS_BITMAP, 0);
            break;
        case Design::PictureButton: {
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
            EXPECT_NE(style & BS_BITMAP, 0);
            BITMAP picture{};
            // GetObjectW returns 0 if the button has no bitmap, which stops the test before the
            // sizes of an unfilled structure are compared.
            ASSERT_NE(::GetObjectW(reinterpret_cast<HGDIOBJ>(
                                       ::SendMessageW(control, BM_GETIMAGE, IMAGE_BITMAP, 0)),
                                   sizeof picture, &picture),
                      0);
            EXPECT_EQ(picture.bmWidth, 16);
            EXPECT_EQ(picture.bmHeight, 15);
            break;
        }
        // Nothing beyond the common checks above is tested for these kinds.
        case Design::CheckListBox:
        case Design::FileDialog:
        case Design::PictureArea:
        case Design::Slider:
            break;
        }
    }
    EXPECT_EQ(ClientSizeOf(window).cx, Pixels(form::kMainFormWidth, dpi));
    EXPECT_EQ(ClientSizeOf(window).cy, Pixels(form::kMainFormHeight, dpi));
}

class MainWindowLayoutTest : public ::testing::Test, public testing::WindowDriver {};

// An option button's circle and caption select it and nothing else: its box overlaps no
// other control but the frames around it and the label above, whose box reaches a pixel down.
TEST_F(MainWindowLayoutTest, NoOptionOverlapsAnotherControl) {
    for (const ControlDesign& option : MainFormDesign()) {
        if (option.kind != Design::OptionButton)
            continue;
        const RECT place = PlaceOf(Control(option.name));
        for (const ControlDesign& other : MainFormDesign()) {
            // Comparing through string_view compares the characters; two plain char pointers would
            // be compared by address. The file dialog is passed over because it has no window and
            // so no place.
            if (other.name == std::string_view(option.name) || other.kind == Design::Frame ||
                other.kind == Design::Label || other.kind == Design::FileDialog)
                continue;
            const RECT box = PlaceOf(Control(other.name));
            RECT common;
            // A rectangle's right and bottom edges lie outside it, so controls that merely touch
            // have no common area and pass.
            EXPECT_FALSE(::IntersectRect(&common, &place, &box))
                << option.name << " and " << other.name;
        }
    }
}

// What a click on the circle or the end of the caption of each audio option reaches: that
// option, and not the one beside it.
TEST_F(MainWindowLayoutTest, AClickOnAnOptionsCircleOrCaptionReachesIt) {
    for (const char* name : {"optMPA", "optAC3", "optAC3_2", "optAC3_3", "optWav"}) {
        const RECT place = PlaceOf(Control(name));
        // The first point lies within the circle at the left, the second 3 pixels inside the right
        // edge, where a neighbour that overlaps would take the click.
        for (const int x : {place.left + 6, place.right - 3}) {
            // PlaceOf gives positions within the window while WindowFromPoint expects screen
            // positions, hence the conversion before the check.
            POINT point{x, (place.top + place.bottom) / 2};
            ::ClientToScreen(window.Window(), &point);
            EXPECT_EQ(::WindowFromPoint(point), Control(name)) << name << " at " << x;
        }
    }
}

TEST_F(MainWindowLayoutTest, BuildsEveryDesignedControlAsItsKindInItsPlace) {
    // The pixel positions expected in these tests hold at 96 dots per inch, where a pixel is 15
    // twips.
    ASSERT_EQ(DpiOf(window.Window()), 96);
    ExpectTheDesignedControls(window, 96);
}

// A few places in pixels, so that a slip in adding up the frames or converting twips shows.
TEST_F(MainWindowLayoutTest, PlacesTheControlsAtTheDesignsPixels) {
    EXPECT_EQ(PlaceOf(Control("OptionHibernate")), (RECT{368, 504, 457, 517}));
    EXPECT_EQ(PlaceOf(Control("txtmpasourcePath")), (RECT{24, 384, 305, 403}));
    EXPECT_EQ(PlaceOf(Control("cmdStart")), (RECT{192, 544, 273, 569}));
}

TEST_F(MainWindowLayoutTest, TabFollowsTheDesignedOrderStartingAtStart) {
    // Leads from a control's window back to its designed tab number. The file dialog has no window
    // and is left out.
    std::map<HWND, int> tabs;
    for (const ControlDesign& design : MainFormDesign())
        if (HWND control = Control(design.name))
            tabs[control] = design.tab;

    HWND start = Control("cmdStart");
    EXPECT_EQ(::GetFocus(), start);
    std::vector<int> visited;
    HWND control = start;
    // GetNextDlgTabItem wraps round at the end, so the walk ends on coming back to the start
    // button. The size limit ends it too if the order runs in a circle that misses that button. A
    // stop that is not in the design makes at throw.
    do {
        visited.push_back(tabs.at(control));
        control = ::GetNextDlgTabItem(window.Window(), control, FALSE);
    } while (control != start && visited.size() < tabs.size());

    EXPECT_EQ(visited.front(), 0);
    // The tab numbers need not be consecutive, since labels and frames have numbers but are no
    // stops; they must just not go down.
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    // Every text box, check box and button, and the selected option of each group; frames
    // and labels never.
    EXPECT_EQ(visited.size(), 18u + 4u + 7u + 2u);
}

TEST_F(MainWindowLayoutTest, IsTheResizableKestrovaWindowWithItsIcon) {
    HWND main = window.Window();
    EXPECT_EQ(TextOf(main), "Kestrova");
    EXPECT_EQ(ClientSizeOf(main).cx, 602);
    EXPECT_EQ(ClientSizeOf(main).cy, 573);
    const LONG_PTR style = StyleOf(main);
    // The style combines several bits, so the result is compared with the whole set; a test for
    // non-zero would pass with a single one of them.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW) << "resizable, with both boxes";
    EXPECT_EQ(::GetWindow(main, GW_OWNER), nullptr) << "a window of its own, in the taskbar";
    for (int index : {GCLP_HICON, GCLP_HICONSM})
        EXPECT_NE(::GetClassLongPtrW(main, index), 0) << index;

    ::SetWindowPos(main, nullptr, 0, 0, 900, 800, SWP_NOMOVE | SWP_NOZORDER);
    // Shows that the new size took effect; otherwise the unchanged button below would prove
    // nothing.
    EXPECT_GT(ClientSizeOf(main).cx, 602);
    EXPECT_EQ(PlaceOf(Control("cmdStart")), (RECT{192, 544, 273, 569})) << "no layout code";
}

TEST_F(MainWindowLayoutTest, TheIconHoldsItsThreeSizes) {
    for (int side : {16, 32, 48}) {
        // Loaded without LR_SHARED, so the icon belongs to the test and is destroyed at the end of
        // each round.
        HICON icon = static_cast<HICON>(::LoadImageW(
            ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        // Makes copies of the icon's two bitmaps, which the caller has to delete in addition to
        // the icon.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour{};
        ::GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, side);
        EXPECT_EQ(colour.bmBitsPixel, 32) << "with its own transparency";
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
}

TEST_F(MainWindowLayoutTest, TextBoxesHaveNoLengthLimit) {
    // 40,003 characters with the drive, well beyond MAX_PATH and beyond 32,767, the default limit
    // on what can be typed into an edit control.
    const std::string path = "C:\\" + std::string(40000, 'p');
    for (const ControlDesign& design : MainFormDesign()) {
        if (design.kind != Design::TextBox && design.kind != Design::RightAlignedTextBox)
            continue;
        const int position = form::MainFormPosition(design.name);
        window.SetText(position, path);
        EXPECT_EQ(window.Text(position), path) << design.name;
    }
    // Whole at every length, also around the room a text is first read into.
    const int title = form::MainFormPosition("txtTitle");
    // Covers the empty text and both sides of 256 and 512, where a missing place for the final
    // null would cut off the last character.
    for (const size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 511u, 512u, 513u}) {
        const std::string text(length, 'x');
        window.SetText(title, text);
        EXPECT_EQ(window.Text(title), text) << length;
    }
}

// The window follows the system's dots per inch: a copy of the test program, started while the
// system has 120, lays it out at 120.
TEST(MainWindowAtAnotherDpiTest, LaysEveryControlOutAtTheSystemsDpi) {
    using testing::BesideProgramCopy;
    // The test runs in two processes. The first is not the copy: it sets the dots per inch, starts
    // the copy with this same test and returns. In the copy the condition is false and the checks
    // below run.
    if (!BesideProgramCopy::InCopy()) {
        // A named object, so the setting stays in force until the block is left, after
        // RunCurrentTest has returned.
        testing::ScopedSystemDpi dpi(120);
        BesideProgramCopy::RunCurrentTest();
        return;
    }
    // Declared before the window so that it is destroyed after it.
    testing::ScriptedServices services;
    MainWindow window(services.Services());
    ASSERT_EQ(DpiOf(window.Window()), 120);
    ExpectTheDesignedControls(window, 120);
    // 120 is 1.25 times 96: the width of 602 becomes 752.5, rounded to 753, and the height of 573
    // becomes 716.25, rounded to 716.
    EXPECT_EQ(ClientSizeOf(window.Window()).cx, 753);
    EXPECT_EQ(ClientSizeOf(window.Window()).cy, 716);
    EXPECT_EQ(PlaceOf(window.Control(form::MainFormPosition("OptionHibernate"))),
              (RECT{460, 630, 571, 646}));
}

} // namespace
} // namespace kestrova::ui::win32
