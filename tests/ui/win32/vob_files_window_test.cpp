// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/temp_folder.h"
#include "platform/win32/wide_text.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kestrova::ui::win32 {
namespace {

using testing::ClientSizeOf;
using ::testing::ElementsAre;
using testing::PlaceOf;
using testing::TempFolder;
using testing::WriteBytes;

// Opens the picker of VOB files as a user does, with the main window's browse button and a queued
// folder answer, and checks its looks, its list and the ways of closing it. The constructor does
// the opening, so a test body starts with the picker shown. The helpers look the picker up again
// at each call, and ticks and keys go to its real controls. What was chosen is read back from the
// main window, through the folder's tool-tip or the settings.
class VobFilesWindowTest : public ::testing::Test, public testing::WindowDriver {
public:
    VobFilesWindowTest() {
        // Made out of order and with one name in lower case, so that the sorting and the match of
        // the ending without regard to case both show.
        for (const char* name : {"VTS_01_2.VOB", "VTS_01_1.VOB", "vts_01_3.vob"})
            WriteBytes(dvd / name, "");
        // This name is not in the folder, so a selection restored by Cancel cannot be mistaken for
        // one made in the picker.
        mainForm.SetVobSelection("VTS_05_1.VOB");
        services.folderAnswers.push_back(dvd.Path().string());
        Click("cmdBrowseVOBFolder");
    }

    // Throws instead of returning null, because FindWindowExW takes a null parent as the desktop
    // and List and Ok would search there. A hidden picker counts as none, so a test that looks at
    // it after closing must take the handle before.
    HWND Picker() {
        HWND picker = ::FindWindowW(L"KestrovaVobFilesForm", L"Vob Files");
        if (picker == nullptr || !::IsWindowVisible(picker))
            throw std::runtime_error("no picker is shown");
        return picker;
    }
    HWND List() { return ::FindWindowExW(Picker(), nullptr, WC_LISTVIEWW, nullptr); }
    HWND Cancel() { return ::GetDlgItem(Picker(), IDCANCEL); }
    HWND Ok() { return ::FindWindowExW(Picker(), nullptr, L"Button", L"&OK"); }

    std::vector<std::string> Items() {
        std::vector<std::string> items;
        const int count = static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            wchar_t text[MAX_PATH] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item));
            items.push_back(platform::win32::Utf8(text));
        }
        return items;
    }
    // Ticks the item in row with the space bar, as a person would.
    void Tick(int row) {
        // The space bar acts on the item with the focus, so the row gets it first. The mask limits
        // the change to focus and selection and leaves the tick alone.
        LVITEMW item{};
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        item.state = LVIS_FOCUSED | LVIS_SELECTED;
        ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
        Type(List(), {{VK_SPACE}});
    }
    // Keys typed into a control of the picker.
    void Type(HWND control, const std::vector<std::vector<WORD>>& chords) {
        ::SetForegroundWindow(Picker());
        ::SetFocus(control);
        // The driver's names belong to the main form, so no control is named and the keys go to
        // the focus set above.
        Press(nullptr, chords, Picker());
    }
    // The selection as the folder's tool-tip shows it.
    std::string Selection() {
        return testing::ShownToolTip(window, form::MainFormPosition("txtVOBFolder"));
    }

    TempFolder dvd;
};

TEST_F(VobFilesWindowTest, IsAFixedModelessWindowOfItsOwnOutOfTheTaskbar) {
    HWND picker = Picker();
    const LONG_PTR style = ::GetWindowLongPtrW(picker, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(style & WS_SYSMENU, 0) << "a close box";
    EXPECT_NE(::GetWindowLongPtrW(picker, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0) << "no icon";
    EXPECT_EQ(::GetWindowLongPtrW(picker, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), 0);
    // The owner is a hidden window: it keeps the picker out of the taskbar without tying it to the
    // main window.
    HWND owner = ::GetWindow(picker, GW_OWNER);
    EXPECT_NE(owner, nullptr) << "an owned window stays out of the taskbar";
    EXPECT_NE(owner, window.Window()) << "the main window is not its owner";
    EXPECT_FALSE(::IsWindowVisible(owner));
    EXPECT_TRUE(::IsWindowEnabled(window.Window())) << "the picker leaves the main window usable";

    EXPECT_EQ(ClientSizeOf(picker).cx, 298);
    EXPECT_EQ(ClientSizeOf(picker).cy, 365);
    EXPECT_EQ(TextOf(Cancel()), "&Cancel");
    // The sides are left, top, right and bottom: both buttons are 81 wide and 25 high, with 15
    // between them.
    EXPECT_EQ(PlaceOf(Cancel()), (RECT{112, 328, 193, 353}));
    EXPECT_EQ(PlaceOf(Ok()), (RECT{208, 328, 289, 353}));
    EXPECT_EQ(PlaceOf(List()), (RECT{0, 0, 297, 319}));
    EXPECT_NE(::SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES, 0);

    EXPECT_EQ(::GetFocus(), List());
    // Tab goes from the list to OK and then to Cancel, although Cancel stands to the left.
    EXPECT_EQ(::GetNextDlgTabItem(picker, List(), FALSE), Ok());
    EXPECT_EQ(::GetNextDlgTabItem(picker, Ok(), FALSE), Cancel());
}

TEST_F(VobFilesWindowTest, ListsTheVobFilesSortedAndUntickedAndEmptiesTheSelection) {
    EXPECT_THAT(Items(), ElementsAre("VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"));
    // The tick is kept as a state image number in bits 12 to 15, where 1 is the empty box and 2
    // the ticked one.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                 LVIS_STATEIMAGEMASK) >>
                      12,
                  1)
            << row;
    EXPECT_EQ(Selection(), "");
}

struct AnswerCase {
    const char* what;
    // Takes the fixture so that the cases below, which stand outside it, can use its helpers;
    // these are public for that reason.
    std::function<void(VobFilesWindowTest&)> answer;
    const char* selection;
};

// GoogleTest finds this by the argument's type and names the case in its messages instead of
// dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.what;
}

class VobFilesAnswerTest : public VobFilesWindowTest,
                           public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VobFilesAnswerTest, EachWayOutReachesThePicker) {
    // Ticked from the bottom up, while OK must give the names in the list's order: rows 2 and 0
    // become VTS_01_1.VOB;vts_01_3.vob.
    Tick(2);
    Tick(0);
    // Taken before the answer, since Picker throws once the window is hidden.
    HWND picker = Picker();
    GetParam().answer(*this);
    HandleWaitingMessages();
    EXPECT_EQ(Selection(), GetParam().selection);
    EXPECT_FALSE(::IsWindowVisible(picker));
    EXPECT_EQ(mainForm.OpenVobFilesForm(), nullptr);
}

// Only OK takes the ticks. The other ways out bring back the selection that opening the picker had
// emptied.
INSTANTIATE_TEST_SUITE_P(
    Answers, VobFilesAnswerTest,
    ::testing::Values(
        AnswerCase{"OK",
                   [](VobFilesWindowTest& picker) { ::SendMessageW(picker.Ok(), BM_CLICK, 0, 0); },
                   "VTS_01_1.VOB;vts_01_3.vob"},
        AnswerCase{
            "Cancel",
            [](VobFilesWindowTest& picker) { ::SendMessageW(picker.Cancel(), BM_CLICK, 0, 0); },
            "VTS_05_1.VOB"},
        AnswerCase{"Escape",
                   [](VobFilesWindowTest& picker) { picker.Type(picker.List(), {{VK_ESCAPE}}); },
                   "VTS_05_1.VOB"},
        AnswerCase{"close box",
                   [](VobFilesWindowTest& picker) {
                       ::SendMessageW(picker.Picker(), WM_SYSCOMMAND, SC_CLOSE, 0);
                   },
                   "VTS_05_1.VOB"}));

TEST_F(VobFilesWindowTest, TheSelectionLandsInTheFoldersToolTip) {
    Tick(1);
    ::SendMessageW(Ok(), BM_CLICK, 0, 0);
    EXPECT_EQ(Selection(), "VTS_01_2.VOB");
    EXPECT_EQ(mainForm.Read(&JobSettings::VOBSelection), "VTS_01_2.VOB");
}

TEST_F(VobFilesWindowTest, EnterPressesNoButton) {
    // With a row ticked, an OK pressed by mistake would show as VTS_01_1.VOB in the selection.
    Tick(0);
    Type(List(), {{VK_RETURN}});
    // Even on the focused OK button Enter does nothing, unlike in the main window.
    Type(Ok(), {{VK_RETURN}});
    EXPECT_NE(mainForm.OpenVobFilesForm(), nullptr);
    EXPECT_EQ(Selection(), "");
}

TEST_F(VobFilesWindowTest, ClosesWithTheMainWindow) {
    HWND picker = Picker();
    ::SendMessageW(window.Window(), WM_CLOSE, 0, 0);
    // False for a hidden window and for a destroyed one, so either end passes.
    EXPECT_FALSE(::IsWindowVisible(picker));
}

} // namespace
} // namespace kestrova::ui::win32
