// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_view.h"

#include <shobjidl.h>
#include <windows.h>

namespace kestrova::ui::win32 {

// How the taskbar is told a progress: its state and the value out of kTaskbarSteps.
inline constexpr ULONGLONG kTaskbarSteps = 1000;
struct TaskbarCall {
    TBPFLAG state;
    ULONGLONG completed;
};
[[nodiscard]] TaskbarCall TaskbarCallFor(const form::TaskbarProgress& progress);

// The window's button on the taskbar, with the run's share done as its progress bar, red once
// a stage has gone wrong. The taskbar is reached through the shell's COM object on the
// thread's apartment, made at the first use.
class TaskbarButton {
public:
    TaskbarButton() = default;
    ~TaskbarButton();
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;

    // True when the taskbar took it; without a taskbar (or COM) nothing is shown.
    bool Show(HWND window, const form::TaskbarProgress& progress);

private:
    ITaskbarList3* taskbar_ = nullptr;
};

} // namespace kestrova::ui::win32
