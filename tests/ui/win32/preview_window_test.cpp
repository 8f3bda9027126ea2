// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/temp_folder.h"
#include "form/main_form_design.h"
#include "form/preview_form.h"
#include "ui/win32/control_creation.h"
#include "video/test_titles.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace kestrova::ui::win32 {
namespace {

using testing::ClientSizeOf;
using testing::PlaceOf;
using testing::TempFolder;
using testing::WriteBytes;
using video::testing::LetterboxedTitle;

// The main window with a VOB folder of a letterboxed title, and its preview opened with
// Alt+W as a person would.
class PreviewWindowTest : public ::testing::Test, public testing::WindowDriver {
public:
    PreviewWindowTest() {
        // 5 MB, most of it audio: a slider of 9 positions.
        WriteBytes(dvd / "VTS_01_1.VOB", LetterboxedTitle(60, 352, 288, 40));
        SetText("txtVOBFolder", dvd.Path().string());
        SetText("txtARInput", "1");
        SetText("txtAROutput", "1");
        Press(nullptr, {{VK_MENU, 'W'}});
        Until([this] { return mainForm.OpenPreviewForm() && mainForm.OpenPreviewForm()->Shown(); });
    }

    // Handles the windows' messages as they come for that long.
    static void HandleMessagesFor(std::chrono::milliseconds time) {
        HandleMessagesUntil({}, platform::WaitClock::now() + time);
    }

    // Handles the windows' messages, the preview's idle work among them, until done holds or
    // ten seconds have passed; whether it holds.
    static bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            HandleMessagesFor(std::chrono::milliseconds(10));
        }
        return true;
    }

    HWND Preview() {
        HWND preview = ::FindWindowW(L"KestrovaPreviewForm", L"Preview");
        if (preview == nullptr || !::IsWindowVisible(preview))
            throw std::runtime_error("no preview is shown");
        return preview;
    }
    HWND InPreview(const char* name) {
        return ::GetDlgItem(Preview(), ControlId(form::PreviewFormPosition(name)));
    }
    HWND Slider() { return InPreview("sldPosition"); }
    int SliderPosition() { return static_cast<int>(::SendMessageW(Slider(), TBM_GETPOS, 0, 0)); }
    std::string Line(const char* label) { return TextOf(InPreview(label)); }
    // Keys typed into a control of the preview.
    void Type(HWND control, const std::vector<std::vector<WORD>>& chords) {
        ::SetForegroundWindow(Preview());
        ::SetFocus(control);
        Press(nullptr, chords, Preview());
    }

    TempFolder dvd;
};

TEST_F(PreviewWindowTest, IsAFixedWindowOfItsOwnMadeFromTheDesign) {
    HWND preview = Preview();
    const LONG_PTR style = ::GetWindowLongPtrW(preview, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(style & WS_SYSMENU, 0) << "a close box";
    HWND owner = ::GetWindow(preview, GW_OWNER);
    EXPECT_NE(owner, nullptr) << "an owned window stays out of the taskbar";
    EXPECT_NE(owner, window.Window()) << "the main window is not its owner";
    EXPECT_TRUE(::IsWindowEnabled(window.Window())) << "the preview leaves the main window usable";

    EXPECT_EQ(ClientSizeOf(preview).cx, 660);
    EXPECT_EQ(ClientSizeOf(preview).cy, 529);
    EXPECT_EQ(PlaceOf(InPreview("picPicture")), (RECT{8, 8, 652, 368}));
    EXPECT_EQ(PlaceOf(Slider()), (RECT{8, 374, 652, 404}));
    EXPECT_EQ(testing::ClassOf(Slider()), TRACKBAR_CLASSW);
    EXPECT_EQ(TextOf(InPreview("cmdDetect")), "&Detect borders");
    EXPECT_EQ(TextOf(InPreview("cmdAspect")), "&Aspect from the stream");
    EXPECT_EQ(Text("cmdPreview"), "Previe&w ...");
    EXPECT_EQ(::GetFocus(), Slider());
    EXPECT_EQ(::GetNextDlgTabItem(preview, Slider(), FALSE), InPreview("cmdDetect"));
    EXPECT_EQ(::GetNextDlgTabItem(preview, InPreview("cmdDetect"), FALSE), InPreview("cmdAspect"));
    EXPECT_EQ(::GetNextDlgTabItem(preview, InPreview("cmdAspect"), FALSE), Slider());
}

TEST_F(PreviewWindowTest, ShowsThePictureWithTheCropShadedAndItsLines) {
    EXPECT_EQ(Line("lblPosition"), "Frame 0, 0:00:00");
    EXPECT_EQ(Line("lblOutput"),
              "352 × 288, 16:9, 25 fps → 352 × 288 after crop and resize (aspect error −31.3 %)");
    EXPECT_TRUE(::IsWindowEnabled(InPreview("cmdDetect")));
    HWND picture = InPreview("picPicture");
    const COLORREF before = testing::PixelOf(picture, 4, 180);
    EXPECT_EQ(before, RGB(0x6D, 0x6D, 0x6D)) << "the film's grey, luma 110 in full range";

    // Typing a margin redraws the picture with it: the left edge goes dark.
    Press("txtLeft", {{'9'}, {'0'}});
    EXPECT_TRUE(
        Until([this] { return Line("lblOutput").find("→ 262 × 288") != std::string::npos; }));
    HandleMessagesFor(std::chrono::milliseconds(50));
    const COLORREF after = testing::PixelOf(picture, 4, 180);
    EXPECT_LT(GetGValue(after), GetGValue(before));
}

TEST_F(PreviewWindowTest, AltDDetectsAndAltAWritesTheAspect) {
    Type(Slider(), {{VK_MENU, 'D'}});
    EXPECT_TRUE(Until([this] { return Line("lblStatus").rfind("Borders", 0) == 0; }));
    EXPECT_EQ(Text("txtTop"), "36");
    EXPECT_EQ(Text("txtBottom"), "36");
    EXPECT_EQ(Text("txtLeft"), "0");
    EXPECT_EQ(Line("lblStatus"),
              "Borders left 0, top 36, right 0, bottom 36 from 10 of 10 samples kept.");
    Type(Slider(), {{VK_MENU, 'A'}});
    EXPECT_EQ(Text("txtARInput"), "16");
    EXPECT_EQ(Text("txtAROutput"), "11");
}

// The keys move the slider as the preview says, the same as in the Qt window, and not as the
// trackbar itself would (Page Down and Up would go the other way there); the mouse is its own.
TEST_F(PreviewWindowTest, TheSlidersKeysAndTheMouse) {
    const int last = static_cast<int>(::SendMessageW(Slider(), TBM_GETRANGEMAX, 0, 0));
    const int page = std::max(1, (last + 1) / form::kPreviewPagesPerTitle);
    ASSERT_GT(last, 2 * page + 2);
    struct Press {
        WORD key;
        int position;
    };
    const Press presses[] = {
        {VK_RIGHT, 1},   {VK_DOWN, 2},  {VK_UP, 1},     {VK_LEFT, 0}, {VK_LEFT, 0},
        {VK_NEXT, page}, {VK_PRIOR, 0}, {VK_END, last}, {VK_HOME, 0},
    };
    for (const Press& press : presses) {
        Type(Slider(), {{press.key}});
        EXPECT_EQ(SliderPosition(), press.position) << press.key;
    }
    Type(Slider(), {{VK_END}});
    EXPECT_TRUE(Until([this] { return Line("lblPosition") != "Frame 0, 0:00:00"; }));
    // A drag to the start, as the trackbar tells its window.
    ::SendMessageW(Slider(), TBM_SETPOS, TRUE, 0);
    ::SendMessageW(Preview(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                   reinterpret_cast<LPARAM>(Slider()));
    EXPECT_TRUE(Until([this] { return Line("lblPosition") == "Frame 0, 0:00:00"; }));
}

TEST_F(PreviewWindowTest, EscapeTheCloseBoxAndTheMainWindowCloseIt) {
    HWND preview = Preview();
    Type(Slider(), {{VK_ESCAPE}});
    EXPECT_FALSE(::IsWindowVisible(preview));
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);

    Click("cmdPreview");
    ::SendMessageW(Preview(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);

    Click("cmdPreview");
    ::SendMessageW(window.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);
    EXPECT_EQ(::FindWindowW(L"KestrovaPreviewForm", L"Preview") != nullptr &&
                  ::IsWindowVisible(::FindWindowW(L"KestrovaPreviewForm", L"Preview")),
              false);
}

} // namespace
} // namespace kestrova::ui::win32
