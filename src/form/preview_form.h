// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/preview_view.h"
#include "pipeline/job_settings.h"
#include "pipeline/video_format.h"
#include "support/path_style.h"
#include "video/border_detection.h"
#include "video/byte_source.h"
#include "video/picture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::form {

// The slider moves over the title in steps of about one group of pictures of a DVD, so that
// each step shows the next intra picture or the one after.
inline constexpr uint64_t kPreviewBytesPerStep = uint64_t{512} * 1024;
// Page Up and Page Down move it by a twentieth of the title.
inline constexpr int kPreviewPagesPerTitle = 20;

// The preview window: the title's picture with the crop of the main window shaded, a slider
// over its intra pictures, the proposal of its borders and the aspect from its stream. It
// reads the main window's values as the run does and writes only the margin and aspect
// boxes, as typing would; it stores nothing. Reading the title is done a piece at a time
// while the window has no event waiting. It has no error protocol: its failures end at the
// event boundary.
class PreviewForm {
public:
    using ViewMaker = std::function<std::unique_ptr<PreviewView>(PreviewForm&)>;
    // Writes a text into the named box of the main window as typing it would.
    using BoxTyper = std::function<void(const char* box, const std::string& text)>;

    PreviewForm(const JobSource& job, BoxTyper typeInto, const ViewMaker& makeView,
                PathStyle style);
    ~PreviewForm();
    PreviewForm(const PreviewForm&) = delete;
    PreviewForm& operator=(const PreviewForm&) = delete;

    // Shows the window; the first time, it begins reading the title.
    void Show();
    // True from Show until the window is closed; a closed preview is not shown again.
    [[nodiscard]] bool IsOpen() const { return open_; }
    // Closes the window, as Escape or the close box does.
    void Close();

    // The main window's values may have changed: its VOB folder or selection (another title
    // to read), its margins or aspect boxes (another crop and output line).
    void MainValuesChanged();

    // What the user did, as the view reports it.
    void Click(int control);        // "Detect borders" or "Aspect from the stream"
    void SliderMoved(int position); // by the mouse or the wheel
    void SliderKeyPressed(SliderKey key);
    void Dismiss() { Close(); } // Escape or the close box
    // The view runs this when the window has no event waiting, after RunWhenIdle.
    void Idle();

    void cmdDetect_Click();
    void cmdAspect_Click();

    // The picture shown now, if any.
    [[nodiscard]] const std::optional<video::Picture>& Shown() const { return picture_; }

private:
    void Ask();
    void OpenTitle();
    void Display(video::Picture picture);
    void Redraw();
    void SetButtons(bool on);
    void SetStatus(const std::string& text);

    const JobSource& job_;
    BoxTyper typeInto_;
    PathStyle style_;
    std::unique_ptr<PreviewView> view_;
    bool open_ = false;
    bool asked_ = false; // RunWhenIdle was called and Idle has not come yet

    // The title: which main-window values it was read for, and what was read.
    std::optional<std::pair<std::string, std::string>> titleFor_; // folder and selection
    bool titleToOpen_ = false;
    bool redrawToDo_ = false;
    std::vector<std::string> paths_;
    std::unique_ptr<video::TitleFiles> title_;
    VideoFormat runFormat_ = kPalFormat;
    std::optional<int64_t> firstFrame_;
    int sliderLast_ = 0;
    int sliderPosition_ = 0;
    std::optional<video::Picture> picture_;
    std::optional<int> positionToShow_;
    std::unique_ptr<video::BorderDetection> detection_;
};

} // namespace kestrova::form
