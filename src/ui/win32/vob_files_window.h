// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/vob_files_form.h"
#include "form/vob_files_view.h"

#include <windows.h>

namespace kestrova::ui::win32 {

// The VOB file picker over the Win32 API: a fixed window of its own with a list of tick
// boxes, "OK" and "Cancel", whose buttons and keys go to the picker. It belongs to no window
// of the program's, so the main window stays usable and in front of it when clicked, and a
// hidden window of its own owns it, which keeps it out of the taskbar.
class VobFilesWindow : public form::VobFilesView {
public:
    explicit VobFilesWindow(form::VobFilesForm& picker);
    ~VobFilesWindow() override;
    VobFilesWindow(const VobFilesWindow&) = delete;
    VobFilesWindow& operator=(const VobFilesWindow&) = delete;

    void AddItem(const std::string& name) override;
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    bool Ticked(int index) const override;
    void Show() override;
    void Hide() override;

    // The window's messages.
    LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void DestroyWindows();

    form::VobFilesForm& picker_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HWND VobFilesList_ = nullptr;
    HWND focus_ = nullptr;
};

} // namespace kestrova::ui::win32
