// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/preview_form.h"

#include "form/main_form_design.h"
#include "form/preview_image.h"
#include "form/preview_texts.h"
#include "pipeline/job_preparation.h"
#include "pipeline/title_video_format.h"
#include "support/joined_text.h"
#include "support/number_text.h"
#include "video/intra_picture.h"

#include <algorithm>
#include <cmath>

namespace kestrova::form {
namespace {

// Splits the preview's file reading into idle turns: handlers leave their requests in
// titleToOpen_, redrawToDo_, positionToShow_ or detection_ and call Ask, and Idle serves one per
// turn and asks again while one is left. OpenTitle replaces title_ and what depends on it, Display
// keeps a decoded picture, and Redraw draws that picture with the main window's current margins.
// While title_ is null, the slider and detection handlers do nothing. Results go back to the main
// window through typeInto_.
int Control(const char* name) {
    return PreviewFormPosition(name);
}

// A margin box as the run reads it, kept within the picture.
int32_t MarginFrom(const std::string& text, int32_t limit) {
    // A value of 12.7 gives 12, -3 gives 0, and 900 at a limit of 720 gives 720. The clamp comes
    // before the cast because converting a double outside the range of int32_t is undefined.
    const double value = std::floor(LeadingNumber(text));
    return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(limit)));
}

} // namespace

// makeView receives this form before the members declared after view_ are initialised, so it may
// keep the reference but must not call back yet. job is held by reference and must outlive the
// form.
PreviewForm::PreviewForm(const JobSource& job, BoxTyper typeInto, const ViewMaker& makeView,
                         PathStyle style)
    : job_(job), typeInto_(std::move(typeInto)), style_(style), view_(makeView(*this)) {}

PreviewForm::~PreviewForm() = default;

void PreviewForm::Show() {
    // titleFor_ stays empty until OpenTitle has run, so a Show of a window already open starts no
    // second read.
    if (!open_ && !titleFor_) {
        SetButtons(false);
        SetStatus("Reading the title ...");
        titleToOpen_ = true;
        Ask();
    }
    open_ = true;
    view_->Show();
}

void PreviewForm::Close() {
    open_ = false;
    // A detection ends with the window. An idle turn still due finds open_ false and does no work.
    detection_.reset();
    view_->Hide();
}

void PreviewForm::MainValuesChanged() {
    if (!open_)
        return;
    // Only another folder or selection costs a new read; before the first read the empty titleFor_
    // counts as a change.
    if (!titleFor_ || titleFor_->first != job_.Read(&JobSettings::VOBFolder) ||
        titleFor_->second != job_.Read(&JobSettings::VOBSelection)) {
        titleToOpen_ = true;
        Ask();
        return;
    }
    // Drawn in a turn of its own, once for all the boxes that one handler changes.
    redrawToDo_ = true;
    Ask();
}

void PreviewForm::Click(int control) {
    if (control == Control("cmdDetect"))
        cmdDetect_Click();
    else if (control == Control("cmdAspect"))
        cmdAspect_Click();
}

void PreviewForm::SliderMoved(int position) {
    if (!title_)
        return;
    sliderPosition_ = std::clamp(position, 0, sliderLast_);
    // Each move overwrites the request, so several moves before the next idle turn decode one
    // picture, the last.
    positionToShow_ = sliderPosition_;
    Ask();
}

void PreviewForm::SliderKeyPressed(SliderKey key) {
    if (!title_)
        return;
    // With sliderLast_ at 399 there are 400 positions and a page is 20; below 20 positions the
    // division gives 0 and a page is one step.
    const int page = std::max(1, (sliderLast_ + 1) / kPreviewPagesPerTitle);
    int position = sliderPosition_;
    switch (key) {
    case SliderKey::Back:
        --position;
        break;
    case SliderKey::On:
        ++position;
        break;
    case SliderKey::PageBack:
        position -= page;
        break;
    case SliderKey::PageOn:
        position += page;
        break;
    case SliderKey::First:
        position = 0;
        break;
    case SliderKey::Last:
        position = sliderLast_;
        break;
    }
    position = std::clamp(position, 0, sliderLast_);
    if (position == sliderPosition_)
        return;
    view_->SetSliderPosition(position);
    SliderMoved(position);
}

void PreviewForm::cmdDetect_Click() {
    if (!title_)
        return;
    // A click during a detection drops it and starts a new one; the steps follow in idle turns.
    detection_ = std::make_unique<video::BorderDetection>(*title_);
    SetStatus("Detecting borders ...");
    Ask();
}

void PreviewForm::cmdAspect_Click() {
    if (!picture_)
        return;
    const AspectPair pair = AspectFromStream(*picture_);
    typeInto_("txtARInput", PlainNumberText(static_cast<double>(pair.ARInput)));
    typeInto_("txtAROutput", PlainNumberText(static_cast<double>(pair.AROutput)));
    SetStatus(Joined({"Aspect ", Digits(pair.ARInput), " / ", Digits(pair.AROutput),
                      " from the stream's ", AspectText(picture_->displayAspect), " at ",
                      Digits(picture_->width), " \u00D7 ", Digits(picture_->height),
                      ": square pixels after the resize."}));
}

void PreviewForm::Ask() {
    // However many requests come in before the next turn, RunWhenIdle is called once.
    if (asked_)
        return;
    asked_ = true;
    view_->RunWhenIdle();
}

void PreviewForm::Idle() {
    // Cleared before the work, so that an Ask made during it or at its end gets a new turn.
    asked_ = false;
    if (!open_)
        return;
    // One piece of work at a time, the title first, then the drawing of new boxes, then the
    // picture asked for last, then the next sample of a detection; whatever is left asks for
    // the next turn.
    if (titleToOpen_) {
        OpenTitle();
    } else if (redrawToDo_) {
        redrawToDo_ = false;
        Redraw();
    } else if (positionToShow_) {
        // A title of 104857600 bytes has 200 positions, and position 50 starts at byte 26214400.
        // Dividing by sliderLast_ + 1 keeps even the last position before the end of the title.
        // When decoding fails, the picture shown before stays.
        const uint64_t from = title_->Size() * static_cast<uint64_t>(*positionToShow_) /
                              static_cast<uint64_t>(sliderLast_ + 1);
        positionToShow_.reset();
        if (auto picture = video::DecodeIntraPicture(*title_, from))
            Display(std::move(*picture));
        else
            SetStatus("No whole picture from here to the end of the title.");
    } else if (detection_) {
        detection_->Step();
        // Copied out first, as the detection is destroyed below while the proposal is still needed
        // for the boxes and the status.
        const video::BorderProposal proposal = detection_->Proposal();
        if (detection_->Finished()) {
            detection_.reset();
            if (proposal.margins) {
                const video::Margins& margins = *proposal.margins;
                typeInto_("txtLeft", Digits(margins[video::Left]));
                typeInto_("txtTop", Digits(margins[video::Top]));
                typeInto_("txtRight", Digits(margins[video::Right]));
                typeInto_("txtBottom", Digits(margins[video::Bottom]));
            }
            SetStatus(DetectionText(proposal));
        } else {
            SetStatus(
                Joined({"Detecting borders: ", Digits(proposal.samples), " samples read ..."}));
        }
    }
    if (titleToOpen_ || redrawToDo_ || positionToShow_ || detection_)
        Ask();
}

void PreviewForm::OpenTitle() {
    titleToOpen_ = false;
    const std::string vobFolder = job_.Read(&JobSettings::VOBFolder);
    const std::string vobSelection = job_.Read(&JobSettings::VOBSelection);
    // Recorded before the early returns, so that a folder without a usable title is not read again
    // until the values change.
    titleFor_ = {vobFolder, vobSelection};
    // The detection goes before the title it was made from, and a waiting slider position must go
    // too, since Idle would use it with a null title_.
    detection_.reset();
    positionToShow_.reset();
    picture_.reset();
    title_.reset();
    firstFrame_.reset();
    view_->ShowImage(RenderPreview({}, {}, view_->PictureWidth(), view_->PictureHeight()));
    view_->SetText(Control("lblPosition"), "");
    view_->SetText(Control("lblOutput"), "");
    SetButtons(false);
    if (vobFolder.empty()) {
        SetStatus("No VOB folder: choose one in the main window.");
        return;
    }
    const std::string folder = NormalisedFolder(vobFolder, style_);
    const std::vector<std::string> files = VOBFiles(vobSelection);
    paths_ = TitleVobPaths(folder, files);
    // Held in a local until its first picture is decoded: after an early return title_ is still
    // null and the controls stay disabled.
    auto title = std::make_unique<video::TitleFiles>(paths_);
    if (paths_.empty() || title->Size() == 0) {
        SetStatus(Joined({"No VOB files of a title in ", vobFolder, "."}));
        return;
    }
    auto first = video::DecodeIntraPicture(*title, 0);
    if (!first) {
        SetStatus("The VOB files hold no MPEG-2 picture that the preview can show.");
        return;
    }
    title_ = std::move(title);
    runFormat_ = TitleVideoFormat(folder, files).value_or(kPalFormat);
    firstFrame_ = first->frame;
    // 104857600 bytes at 524288 a step give 200 steps, so sliderLast_ is 199. A title shorter than
    // one step still gets one, and the upper bound keeps the value within an int.
    const uint64_t steps = std::clamp<uint64_t>(title_->Size() / kPreviewBytesPerStep, 1, 100000);
    sliderLast_ = static_cast<int>(steps) - 1;
    view_->SetSliderRange(sliderLast_);
    sliderPosition_ = 0;
    view_->SetSliderPosition(0);
    SetButtons(true);
    SetStatus(Joined({Digits(static_cast<int64_t>(paths_.size())),
                      paths_.size() == 1 ? " VOB file, " : " VOB files, ",
                      Digits(static_cast<int64_t>((title_->Size() + 500000) / 1000000)), " MB."}));
    // Comes last, because drawing uses the runFormat_ and firstFrame_ set above.
    Display(std::move(*first));
}

void PreviewForm::Display(video::Picture picture) {
    picture_ = std::move(picture);
    view_->SetText(Control("lblPosition"), PositionText(*picture_, firstFrame_));
    Redraw();
}

void PreviewForm::Redraw() {
    if (!picture_)
        return;
    // Reads just the six boxes that drawing needs and reuses picture_, so a changed margin costs
    // no decoding.
    JobSettings now;
    for (std::string JobSettings::*field :
         {&JobSettings::CropLeft, &JobSettings::CropTop, &JobSettings::CropRight,
          &JobSettings::CropBottom, &JobSettings::ARInput, &JobSettings::AROutput})
        now.*field = job_.Read(field);
    const video::Margins crop{
        MarginFrom(now.CropLeft, picture_->width), MarginFrom(now.CropTop, picture_->height),
        MarginFrom(now.CropRight, picture_->width), MarginFrom(now.CropBottom, picture_->height)};
    view_->ShowImage(RenderPreview(*picture_, crop, view_->PictureWidth(), view_->PictureHeight()));
    // The output line is given the texts as typed, not the margins clamped for the shading.
    view_->SetText(Control("lblOutput"), OutputLine(*picture_, runFormat_,
                                                    {now.CropLeft, now.CropTop, now.CropRight,
                                                     now.CropBottom, now.ARInput, now.AROutput}));
}

void PreviewForm::SetButtons(bool on) {
    for (const char* name : {"sldPosition", "cmdDetect", "cmdAspect"})
        view_->SetEnabled(Control(name), on);
}

void PreviewForm::SetStatus(const std::string& text) {
    view_->SetText(Control("lblStatus"), text);
}

} // namespace kestrova::form
