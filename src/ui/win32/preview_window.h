// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/preview_form.h"
#include "form/preview_view.h"

#include <windows.h>

namespace kestrova::ui::win32 {

// The preview over the Win32 API: a fixed window of its own, made from the preview's design,
// whose buttons, slider and keys go to the preview. Like the picker it belongs to no window
// of the program's, so the main window stays usable, and a hidden window of its own owns it.
class PreviewWindow : public form::PreviewView {
public:
    explicit PreviewWindow(form::PreviewForm& preview);
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    void SetText(int control, const std::string& text) override;
    void SetEnabled(int control, bool enabled) override;
    void SetSliderRange(int last) override;
    void SetSliderPosition(int position) override;
    int32_t PictureWidth() const override;
    int32_t PictureHeight() const override;
    void ShowImage(const form::PreviewImage& image) override;
    void Show() override;
    void Hide() override;
    void RunWhenIdle() override;

    // The window's messages, and the slider's keys.
    LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AnswerInSlider(HWND slider, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND Control(int position) const;
    void DrawPicture(const DRAWITEMSTRUCT& item) const;
    void DestroyWindows();

    form::PreviewForm& preview_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HWND picture_ = nullptr;
    HWND slider_ = nullptr;
    HWND focus_ = nullptr;
    form::PreviewImage image_;
};

} // namespace kestrova::ui::win32
