// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/end_countdown.h"
#include "form/end_countdown_view.h"

#include <vector>
#include <windows.h>

namespace kestrova::ui::win32 {

// The countdown before the end action over the Win32 API: a small fixed window of its own,
// topmost, with the label and the two buttons, whose buttons, keys and timer go to the
// countdown. Like the picker it belongs to no window of the program's, and a hidden window of
// its own owns it, which keeps it out of the taskbar.
class EndCountdownWindow : public form::EndCountdownView {
public:
    explicit EndCountdownWindow(form::EndCountdown& countdown);
    ~EndCountdownWindow() override;
    EndCountdownWindow(const EndCountdownWindow&) = delete;
    EndCountdownWindow& operator=(const EndCountdownWindow&) = delete;

    void SetText(int control, const std::string& text) override;
    void Show() override;
    void Close() override;

    HWND Window() const { return window_; }
    HWND Control(int position) const { return controls_.at(static_cast<size_t>(position)); }

    // The window's messages.
    LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void DestroyWindows();

    form::EndCountdown& countdown_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    std::vector<HWND> controls_; // in the design's order
    HWND focus_ = nullptr;
};

} // namespace kestrova::ui::win32
