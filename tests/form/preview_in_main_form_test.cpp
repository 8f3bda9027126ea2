// SPDX-License-Identifier: GPL-2.0-or-later
// The preview as the main window has it: opened by its button, fed by the main window's
// boxes, writing into them as typing would, closed with the window, and stored nowhere.
#include "common/temp_folder.h"
#include "form/form_fixture.h"
#include "form/preview_form.h"
#include "video/test_titles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova::testing {
namespace {

using video::testing::LetterboxedTitle;

class PreviewInMainFormTest : public FormTest {
protected:
    PreviewInMainFormTest() {
        WriteBytes(dvd / "VTS_01_1.VOB", LetterboxedTitle(30));
        view["txtVOBFolder"].text = dvd.Path().string();
    }

    // The preview window, with its idle work done as the toolkit would.
    FakePreviewView& Preview() {
        EXPECT_FALSE(view.previews.empty());
        FakePreviewView& preview = *view.previews.back();
        for (int turn = 0; preview.idleAsked > 0 && turn < 1000; ++turn) {
            --preview.idleAsked;
            form.OpenPreviewForm()->Idle();
        }
        return preview;
    }

    TempFolder dvd;
};

TEST_F(PreviewInMainFormTest, ItsButtonOpensOnePreviewThatLeavesTheWindowUsable) {
    Click("cmdPreview");
    ASSERT_EQ(view.previews.size(), 1u);
    EXPECT_TRUE(Preview().shown);
    ASSERT_NE(form.OpenPreviewForm(), nullptr);
    ASSERT_TRUE(form.OpenPreviewForm()->Shown());
    // Open, it comes to the front as it is; closed, the button makes a new one.
    Click("cmdPreview");
    EXPECT_EQ(view.previews.size(), 1u);
    form.OpenPreviewForm()->Dismiss();
    EXPECT_EQ(form.OpenPreviewForm(), nullptr);
    Click("cmdPreview");
    EXPECT_EQ(view.previews.size(), 2u);
}

TEST_F(PreviewInMainFormTest, DetectWritesTheMarginsAsTypingAndTheirColourGoes) {
    Click("cmdPreview");
    Preview();
    form.OpenPreviewForm()->cmdDetect_Click();
    Preview();
    EXPECT_EQ(view["txtTop"].text, "72");
    EXPECT_EQ(view["txtBottom"].text, "72");
    EXPECT_EQ(view["txtLeft"].text, "0");
    EXPECT_EQ(view["txtRight"].text, "0");
    for (const char* box : {"txtTop", "txtBottom", "txtLeft", "txtRight"}) {
        EXPECT_FALSE(form.HasAttention(box)) << box;
        EXPECT_EQ(view[box].background, form::Background::Normal) << box;
    }
    EXPECT_TRUE(form.HasAttention("txtTitle"));
    form.OpenPreviewForm()->cmdAspect_Click();
    EXPECT_EQ(view["txtARInput"].text, "64");
    EXPECT_EQ(view["txtAROutput"].text, "45");
    EXPECT_TRUE(Preview()
                    .Text("lblOutput")
                    .starts_with("720 × 576, 16:9, 25 fps → 720 × 304 after crop and resize"));
}

// What the user types, what a settings file or a browse brings, and the picker's selection
// all reach the preview.
TEST_F(PreviewInMainFormTest, TheBoxesChangesReachThePreview) {
    view["txtARInput"].text = "1";
    view["txtAROutput"].text = "1";
    Click("cmdPreview");
    const std::string before = Preview().Text("lblOutput");
    view["txtLeft"].text = "100";
    form.TextEdited(Position("txtLeft"));
    EXPECT_NE(Preview().Text("lblOutput"), before);
    EXPECT_NE(Preview().Text("lblOutput").find("→ 620 × "), std::string::npos);

    form.SetText(Position("txtRight"), "100");
    EXPECT_NE(Preview().Text("lblOutput").find("→ 520 × "), std::string::npos);

    TempFolder empty;
    services.folderAnswers.push_back(empty.Path().string());
    Click("cmdBrowseVOBFolder");
    EXPECT_EQ(Preview().Text("lblStatus").rfind("No VOB files of a title in ", 0), 0u);
    form.OpenVobFilesForm()->cmdCancel_Click();

    TempFolder other;
    WriteBytes(other / "VTS_03_1.VOB", LetterboxedTitle(1, 352, 288));
    WriteBytes(other / "VTS_04_1.VOB", LetterboxedTitle(1, 704, 480));
    services.folderAnswers.push_back(other.Path().string());
    Click("cmdBrowseVOBFolder");
    Preview();
    ASSERT_TRUE(form.OpenPreviewForm()->Shown());
    EXPECT_EQ(form.OpenPreviewForm()->Shown()->width, 352);
    view.pickers.back()->items.at(1).ticked = true;
    form.OpenVobFilesForm()->cmdOK_Click();
    Preview();
    ASSERT_TRUE(form.OpenPreviewForm()->Shown());
    EXPECT_EQ(form.OpenPreviewForm()->Shown()->width, 704);
}

// The settings file holds what the boxes hold, as if the user had typed the detection's
// margins: nothing of the preview's own.
TEST_F(PreviewInMainFormTest, ClosesWithTheMainWindowAndStoresNothing) {
    const TempFolder settings;
    services.settingsFile = settings / "with preview.ini";
    Click("cmdPreview");
    Preview();
    form.OpenPreviewForm()->cmdDetect_Click();
    Preview();
    EXPECT_TRUE(form.CloseRequested());
    EXPECT_EQ(form.OpenPreviewForm(), nullptr);
    EXPECT_FALSE(view.previews.back()->shown);

    FakeMainView typedView;
    ScriptedServices typedServices;
    typedServices.settingsFile = settings / "typed.ini";
    form::MainForm typed(typedView, typedServices.Services());
    typedView["txtVOBFolder"].text = dvd.Path().string();
    for (const auto& [box, margin] :
         {std::pair{"txtLeft", "0"}, {"txtTop", "72"}, {"txtRight", "0"}, {"txtBottom", "72"}})
        typedView[box].text = margin;
    EXPECT_TRUE(typed.CloseRequested());
    EXPECT_EQ(ReadBytes(services.settingsFile), ReadBytes(typedServices.settingsFile));
}

} // namespace
} // namespace kestrova::testing
