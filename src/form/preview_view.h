// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::form {

// The keys that move the slider, the same in every toolkit: the arrows by one picture, Left
// and Up back, Right and Down on; Page Up back and Page Down on by a page; Home and End to
// the title's ends.
enum class SliderKey { Back, On, PageBack, PageOn, First, Last };

// Pixels 0xFFRRGGBB, line after line from the top.
struct PreviewImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// What the preview asks of a toolkit's window. Controls are named by their position in
// PreviewFormDesign(). None of these calls raises an event of the preview; the view tells
// the preview of a click on a button (Click), a move of the slider by the mouse or the wheel
// (SliderMoved), a key that moves it (SliderKeyPressed, the toolkit's own moves left out),
// Escape or the close box (Dismiss), and runs its Idle when asked.
class PreviewView {
public:
    virtual ~PreviewView() = default;

    virtual void SetText(int control, const std::string& text) = 0;
    virtual void SetEnabled(int control, bool enabled) = 0;
    // The slider's positions run from 0 to last.
    virtual void SetSliderRange(int last) = 0;
    virtual void SetSliderPosition(int position) = 0;
    // The picture area's size in the screen's pixels, and what it shows.
    [[nodiscard]] virtual int32_t PictureWidth() const = 0;
    [[nodiscard]] virtual int32_t PictureHeight() const = 0;
    virtual void ShowImage(const PreviewImage& image) = 0;

    // Shows the window modeless, in front; the main window stays usable.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Runs the preview's Idle once the window has handled the events waiting now, so that a
    // long piece of work done a step at a time never keeps a key or a click waiting.
    virtual void RunWhenIdle() = 0;
};

} // namespace kestrova::form
