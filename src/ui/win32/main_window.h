// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form.h"
#include "form/main_view.h"
#include "ui/win32/taskbar_button.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace kestrova::ui::win32 {

// The main window over the Win32 API: controls made from the window's design, what the user
// does with them handed to the form, and what the form asks of them carried out.
class MainWindow : public form::MainView {
public:
    explicit MainWindow(form::MainFormServices services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    form::MainForm& Form() { return *form_; }
    // The window; nullptr once it has been destroyed.
    HWND Window() const { return window_; }
    // The control at position in MainFormDesign(); nullptr for the file dialog.
    HWND Control(int position) const;
    void Show(int how);

    std::string Text(int control) const override;
    void SetText(int control, const std::string& text) override;
    CheckValue CheckState(int control) const override;
    void SetCheckState(int control, CheckValue state) override;
    bool IsSelected(int control) const override;
    void SetSelected(int control, bool selected) override;
    void SetToolTip(int control, const std::string& text) override;
    void SetBackground(int control, form::Background background) override;
    void SetCaption(const std::string& caption) override;
    void SetTaskbarProgress(const form::TaskbarProgress& progress) override;
    form::WindowHandle Handle() const override;
    bool ShowCheckReport(const form::CheckReport& report) override;
    bool ConfirmStop(const std::string& question) override;
    bool HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                           platform::WaitClock::time_point until) override;
    void Later(std::function<void()> action) override;
    std::unique_ptr<form::VobFilesView> NewVobFilesView(form::VobFilesForm& picker) override;
    std::unique_ptr<form::PreviewView> NewPreviewView(form::PreviewForm& preview) override;
    std::unique_ptr<form::EndCountdownView>
    NewEndCountdownView(form::EndCountdown& countdown) override;

    // The window's messages.
    LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Release();
    void CreateControls();
    void AddToolTips();
    void UpdateToolTip(int position, UINT message);
    int PositionOf(HWND control) const;
    HWND Existing(int position) const;
    void Command(int position);
    LRESULT ControlColour(HWND control, HDC dc, UINT message, WPARAM wParam, LPARAM lParam);
    void EraseBackground(HDC dc) const;
    void Close();
    LRESULT SessionMayEnd();
    void SessionEnds();
    LRESULT AnswerInBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR window);

    HWND window_ = nullptr;
    int dpi_ = 96;
    std::vector<HWND> controls_; // in the design's order; nullptr for the file dialog
    std::vector<RECT> places_;   // in pixels, in the client area
    std::vector<form::Background> backgrounds_;
    std::vector<std::string> toolTips_; // what each control's tool shows, also before it is made
    HWND toolTipWindow_ = nullptr;
    HWND focus_ = nullptr;     // the control that had the focus when last active
    bool settingText_ = false; // a box's change notice now comes from SetText
    HBRUSH attentionBrush_ = nullptr;
    HBITMAP folderPicture_ = nullptr;
    std::deque<std::function<void()>> later_;
    TaskbarButton taskbarButton_;
    std::unique_ptr<form::MainForm> form_;
};

} // namespace kestrova::ui::win32
