// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/preview_form.h"

#include "common/temp_folder.h"
#include "form/fake_preview_view.h"
#include "form/main_form_design.h"
#include "platform/file_system.h"
#include "video/test_titles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kestrova::form {
namespace {

using kestrova::testing::FakePreviewView;
using kestrova::testing::TempFolder;

// Runs the preview form without a toolkit: FakePreviewView records what would be on screen, and
// the fixture plays the main window. The form reads the job's values through the fixture's Read
// functions and writes boxes through a callback, which stores the text in settings and tells the
// form that values changed. Its slow work happens in Idle, a turn at a time, so a test changes
// something, calls RunIdle and then looks at the view. The title files are generated into a
// temporary folder.
constexpr int kWidth = 720;
constexpr int kHeight = 576;

using video::testing::LetterboxedTitle;

// The main window's values, which the test changes as a user would, and what the preview
// typed into its boxes.
class PreviewFormTest : public ::testing::Test, public JobSource {
public:
    // Text, not numbers, because these are the contents of boxes. No crop and an aspect of 1 to 1
    // leave the picture's size as it is unless a test changes them.
    PreviewFormTest() {
        settings.CropLeft = settings.CropTop = settings.CropRight = settings.CropBottom = "0";
        settings.ARInput = settings.AROutput = "1";
    }

    // The argument picks a field of JobSettings, and its type picks the overload. The value is
    // read when asked for, so the form sees a changed setting the next time it reads.
    std::string Read(std::string JobSettings::*field) const override { return settings.*field; }
    CheckValue Read(CheckValue JobSettings::*field) const override { return settings.*field; }
    AudioType Read(AudioType JobSettings::*field) const override { return settings.*field; }
    EndAction Read(EndAction JobSettings::*field) const override { return settings.*field; }

    PreviewForm& Open() {
        preview = std::make_unique<PreviewForm>(
            *this,
            // As the main window does: the box's new text goes back to the preview.
            [this](const char* box, const std::string& text) {
                // The setting has to change before MainValuesChanged, since the form reads the
                // values again because of that call. It comes while the form is still writing its
                // boxes, so the form must bear being entered again from its own callback.
                typed.emplace_back(box, text);
                Type(box, text);
                preview->MainValuesChanged();
            },
            [this](PreviewForm&) {
                auto fake = std::make_unique<FakePreviewView>();
                // Taken before the return, which hands the fake over to the form. The pointer is
                // good only as long as that form keeps its view.
                view = fake.get();
                return fake;
            },
            platform::NativePathStyle());
        preview->Show();
        RunIdle();
        return *preview;
    }

    // Runs the preview's idle work as the view would, each turn once it was asked for;
    // returns the turns taken.
    int RunIdle() {
        int turns = 0;
        // Idle may ask for another turn, so a request is used up before the call, not after it.
        // The limit of 1000 ends the loop if the form never stops asking.
        while (view->idleAsked > 0 && turns < 1000) {
            --view->idleAsked;
            preview->Idle();
            ++turns;
        }
        return turns;
    }

    void Type(const std::string& box, const std::string& text) {
        if (box == "txtLeft")
            settings.CropLeft = text;
        else if (box == "txtTop")
            settings.CropTop = text;
        else if (box == "txtRight")
            settings.CropRight = text;
        else if (box == "txtBottom")
            settings.CropBottom = text;
        else if (box == "txtARInput")
            settings.ARInput = text;
        else if (box == "txtAROutput")
            settings.AROutput = text;
    }

    void Put(const std::string& name, const std::string& bytes) {
        kestrova::testing::WriteBytes(folder / name, bytes);
    }

    TempFolder folder;
    JobSettings settings;
    // Declared after folder and settings, so it is destroyed before them: the form is gone before
    // its files and values are.
    std::unique_ptr<PreviewForm> preview;
    FakePreviewView* view = nullptr;
    std::vector<std::pair<std::string, std::string>> typed;
};

TEST_F(PreviewFormTest, WithoutAPictureItSaysWhyAndKeepsItsControlsOff) {
    struct Case {
        const char* name;
        std::function<void(PreviewFormTest&)> arrange;
        std::string status;
    };
    const Case cases[] = {
        {"no folder", [](PreviewFormTest&) {}, "No VOB folder: choose one in the main window."},
        {"no VOB files",
         [](PreviewFormTest& t) {
             t.settings.VOBFolder = t.folder.Path().string();
             t.Put("VIDEO_TS.VOB", LetterboxedTitle(1));
             t.Put("VTS_01_0.VOB", LetterboxedTitle(1)); // a menu only
         },
         "No VOB files of a title in "},
        {"files without a picture",
         [](PreviewFormTest& t) {
             t.settings.VOBFolder = t.folder.Path().string();
             t.Put("VTS_01_1.VOB", std::string(100000, '\x5A'));
         },
         "The VOB files hold no MPEG-2 picture that the preview can show."},
        {"a chosen file that is not there",
         [](PreviewFormTest& t) {
             t.settings.VOBFolder = t.folder.Path().string();
             t.settings.VOBSelection = "VTS_09_1.VOB";
         },
         "No VOB files of a title in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = JobSettings{};
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        c.arrange(*this);
        Open();
        EXPECT_TRUE(view->shown);
        EXPECT_EQ(view->Text("lblStatus").substr(0, c.status.size()), c.status);
        for (const char* control : {"sldPosition", "cmdDetect", "cmdAspect"})
            EXPECT_FALSE(view->Enabled(control)) << control;
        EXPECT_FALSE(preview->Shown());
        // Nothing to click on: the buttons do nothing.
        preview->Click(PreviewFormPosition("cmdDetect"));
        // The click goes straight to the form, so a disabled button doesn't stop it; the form has
        // to ignore it itself.
        preview->Click(PreviewFormPosition("cmdAspect"));
        RunIdle();
        EXPECT_TRUE(typed.empty());
    }
}

TEST_F(PreviewFormTest, ShowsTheTitlesFirstPictureWithItsLines) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(12));
    settings.CropLeft = "8";
    settings.CropRight = "8";
    settings.ARInput = "64";
    settings.AROutput = "45";
    Open();
    ASSERT_TRUE(preview->Shown());
    EXPECT_EQ(preview->Shown()->width, kWidth);
    for (const char* control : {"sldPosition", "cmdDetect", "cmdAspect"})
        EXPECT_TRUE(view->Enabled(control)) << control;
    EXPECT_EQ(view->Text("lblPosition"), "Frame 0, 0:00:00");
    // The width is 720 - 8 - 8 = 704. The height is 576 × 45 / 64 = 405, brought to 404; 405 / 404
    // is about 0.25 % above 1, printed as +0.2 %.
    EXPECT_EQ(view->Text("lblOutput"),
              "720 × 576, 16:9, 25 fps → 704 × 404 after crop and resize (aspect error +0.2 %)");
    EXPECT_EQ(view->image.width, 320);
    EXPECT_EQ(view->image.height, 180);
    EXPECT_EQ(view->sliderPosition, 0);
    const uint64_t size = platform::FileLength(folder / "VTS_01_1.VOB");
    // Whole steps only, and never fewer than one position: a file shorter than a step gives max(0,
    // 1) - 1 = 0. Taking the maximum first also keeps the unsigned value from wrapping below zero.
    EXPECT_EQ(view->sliderLast,
              static_cast<int>(std::max<uint64_t>(size / kPreviewBytesPerStep, 1)) - 1);
}

// The image follows the margin boxes as they change: the part outside them shaded, the rest
// as the picture is.
TEST_F(PreviewFormTest, TheCropIsShadedAsTheMarginsChange) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(2));
    Open();
    const auto pixel = [this](int x, int y) {
        return view->image.pixels[static_cast<size_t>(y) * static_cast<size_t>(view->image.width) +
                                  static_cast<size_t>(x)];
    };
    // 16:9 fills the 320 × 180 area; the middle is the film's grey, unshaded.
    const uint32_t grey = pixel(160, 90);
    EXPECT_EQ(pixel(2, 90), grey);
    settings.CropLeft = "360"; // half the picture's width
    // Changing settings tells the form nothing; this call and the idle turns after it bring the
    // new margin into the image. 360 of 720 falls on column 160 of 320, so 159 is shaded and 161
    // is not.
    preview->MainValuesChanged();
    RunIdle();
    EXPECT_NE(pixel(2, 90), grey);
    EXPECT_NE(pixel(159, 90), grey);
    EXPECT_EQ(pixel(161, 90), grey);
    EXPECT_TRUE(view->Text("lblOutput").starts_with("720 × 576, 16:9, 25 fps → 360 × 576 "));
}

TEST_F(PreviewFormTest, DetectWritesTheProposalIntoTheMarginBoxesAsTyping) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(30));
    Open();
    preview->Click(PreviewFormPosition("cmdDetect"));
    EXPECT_EQ(view->Text("lblStatus"), "Detecting borders ...");
    // A sample a turn, so that the window answers between them.
    EXPECT_GE(RunIdle(), video::kBorderRules.leastSamples);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"txtLeft", "0"}, {"txtTop", "72"}, {"txtRight", "0"}, {"txtBottom", "72"}};
    EXPECT_EQ(typed, expected);
    EXPECT_EQ(view->Text("lblStatus"),
              "Borders left 0, top 72, right 0, bottom 72 from 10 of 10 samples kept.");
    // 576 - 72 - 72 = 432: the margins went through the callback into settings and back to the
    // form.
    EXPECT_TRUE(view->Text("lblOutput").starts_with("720 × 576, 16:9, 25 fps → 720 × 432 "));
}

TEST_F(PreviewFormTest, AspectFromTheStreamWritesThePair) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(2));
    Open();
    preview->Click(PreviewFormPosition("cmdAspect"));
    // A 16:9 picture of 720 × 576 has pixels with a width to height of (16 / 9) / (720 / 576) = 64
    // / 45. The pair is there straight after the click; the label is read after the idle turns.
    const std::vector<std::pair<std::string, std::string>> expected{{"txtARInput", "64"},
                                                                    {"txtAROutput", "45"}};
    EXPECT_EQ(typed, expected);
    RunIdle();
    EXPECT_EQ(view->Text("lblOutput"),
              "720 × 576, 16:9, 25 fps → 720 × 404 after crop and resize (aspect error +0.2 %)");
}

// Each position of the slider shows the first intra picture from its share of the title's
// bytes on: later positions, later pictures, the frame and time read from the time code.
TEST_F(PreviewFormTest, TheSliderMovesOverTheTitlesPictures) {
    settings.VOBFolder = folder.Path().string();
    // Two files of 2.5 MB, most of it audio, as a DVD's; the time code goes on in the second.
    Put("VTS_01_1.VOB", LetterboxedTitle(60, 352, 288, 20));
    Put("VTS_01_2.VOB", LetterboxedTitle(60, 352, 288, 20, 60));
    Open();
    ASSERT_GT(view->sliderLast, 2);
    int64_t previous = -1;
    for (int position = 1; position < view->sliderLast; ++position) {
        preview->SliderMoved(position);
        EXPECT_EQ(RunIdle(), 1);
        ASSERT_TRUE(preview->Shown());
        ASSERT_TRUE(preview->Shown()->frame);
        const int64_t frame = *preview->Shown()->frame;
        EXPECT_GT(frame, previous);
        previous = frame;
    }
    // The second file's time code starts at frame 60, so the slider reaches past the first file.
    EXPECT_GE(previous, 60);
    preview->SliderMoved(0);
    RunIdle();
    EXPECT_EQ(view->Text("lblPosition"), "Frame 0, 0:00:00");
    // Moves that come faster than pictures are decoded: only the last is shown.
    preview->SliderMoved(1);
    preview->SliderMoved(view->sliderLast);
    EXPECT_EQ(RunIdle(), 1);
}

// The keys move the slider the same way in every toolkit, within its ends.
TEST_F(PreviewFormTest, TheKeysMoveTheSlider) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(100, 352, 288, 40)); // about 40 positions
    Open();
    const int last = view->sliderLast;
    // last + 1 is the number of positions. A title with fewer positions than pages still moves by
    // one.
    const int page = std::max(1, (last + 1) / kPreviewPagesPerTitle);
    ASSERT_GE(last, 2 * page + 2);
    struct Press {
        SliderKey key;
        int position;
    };
    // Each press starts where the one before it ended, from 0 after Open. Steps past an end stop
    // there: Back and PageBack stay at 0, On and PageOn at last.
    const Press presses[] = {
        {SliderKey::Back, 0},          {SliderKey::On, 1},          {SliderKey::On, 2},
        {SliderKey::PageOn, 2 + page}, {SliderKey::PageBack, 2},    {SliderKey::First, 0},
        {SliderKey::PageBack, 0},      {SliderKey::Last, last},     {SliderKey::On, last},
        {SliderKey::PageOn, last},     {SliderKey::Back, last - 1},
    };
    for (const Press& press : presses) {
        preview->SliderKeyPressed(press.key);
        EXPECT_EQ(view->sliderPosition, press.position);
        RunIdle();
    }
    // A drag leaves the slider where the mouse put it; the keys go on from there.
    preview->SliderMoved(5);
    preview->SliderKeyPressed(SliderKey::On);
    EXPECT_EQ(view->sliderPosition, 6);
}

TEST_F(PreviewFormTest, TheTitleFollowsTheMainWindowsFolderAndSelection) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_0.VOB", LetterboxedTitle(1, 352, 288)); // a menu: never shown
    Put("VTS_01_1.VOB", LetterboxedTitle(1));
    Put("VTS_02_1.VOB", LetterboxedTitle(1, 704, 480));
    Open();
    ASSERT_TRUE(preview->Shown());
    EXPECT_EQ(preview->Shown()->width, 720);
    // Without a selection the first title is shown, 720 wide; naming a file of the second switches
    // to 704.
    settings.VOBSelection = "VTS_02_1.VOB";
    preview->MainValuesChanged();
    RunIdle();
    ASSERT_TRUE(preview->Shown());
    EXPECT_EQ(preview->Shown()->width, 704);
    settings.VOBFolder = "";
    preview->MainValuesChanged();
    RunIdle();
    EXPECT_FALSE(preview->Shown());
    EXPECT_EQ(view->Text("lblStatus"), "No VOB folder: choose one in the main window.");
}

TEST_F(PreviewFormTest, DismissHidesItAndStopsItsWork) {
    settings.VOBFolder = folder.Path().string();
    Put("VTS_01_1.VOB", LetterboxedTitle(30));
    Open();
    preview->Click(PreviewFormPosition("cmdDetect"));
    // Called directly, so idleAsked is not lowered and a turn asked for can still be waiting when
    // RunIdle comes after the dismissal. The detection has begun but not ended.
    preview->Idle();
    preview->Dismiss();
    EXPECT_FALSE(preview->IsOpen());
    // The fake can still be read after Dismiss, which hides the view and doesn't destroy it.
    EXPECT_FALSE(view->shown);
    RunIdle();
    EXPECT_TRUE(typed.empty());
}

} // namespace
} // namespace kestrova::form
