// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"
#include "form/preview_form.h"
#include "form/preview_view.h"

#include <map>
#include <string>

namespace kestrova::testing {

// The preview window without a toolkit: its texts, which controls are on, the slider and the
// image shown, and whether the preview asked to be run when idle.
class FakePreviewView : public form::PreviewView {
public:
    // Stored under the control's design name, so a test asks by name and not by position; a later
    // call for the same control replaces the earlier value.
    void SetText(int control, const std::string& text) override { texts[Name(control)] = text; }
    void SetEnabled(int control, bool on) override { enabled[Name(control)] = on; }
    void SetSliderRange(int last) override { sliderLast = last; }
    void SetSliderPosition(int position) override { sliderPosition = position; }
    int32_t PictureWidth() const override { return 320; }
    int32_t PictureHeight() const override { return 180; }
    void ShowImage(const form::PreviewImage& drawn) override {
        image = drawn;
        ++imagesShown;
    }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    // Only counts the request. Nothing runs by itself here, so a test that wants the idle work
    // done has to drive the form.
    void RunWhenIdle() override { ++idleAsked; }

    // Looks up without inserting, so a control that was never given a text reads as "", the same
    // as one set to empty.
    std::string Text(const char* name) const {
        const auto found = texts.find(name);
        return found == texts.end() ? "" : found->second;
    }
    bool Enabled(const char* name) const {
        const auto found = enabled.find(name);
        return found != enabled.end() && found->second;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, bool> enabled;
    // -1 means that the form has not set the slider yet, which 0 could not tell.
    int sliderLast = -1;
    int sliderPosition = -1;
    form::PreviewImage image;
    int imagesShown = 0;
    bool shown = false;
    int idleAsked = 0;

private:
    // The position must be a valid index into the preview form's design.
    static std::string Name(int control) {
        return form::PreviewFormDesign()[static_cast<size_t>(control)].name;
    }
};

} // namespace kestrova::testing
