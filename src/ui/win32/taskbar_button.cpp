// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/taskbar_button.h"

#include "platform/win32/system_library.h"
#include "ui/win32/apartment.h"

#include <algorithm>
#include <cmath>

namespace kestrova::ui::win32 {

// Turns the form's progress into a taskbar state and value, and sends both to the window's button
// through ITaskbarList3. The COM object is made at the first Show, kept in taskbar_ for later
// calls and released by the destructor.
TaskbarCall TaskbarCallFor(const form::TaskbarProgress& progress) {
    using State = form::TaskbarProgress::State;
    // Shares outside 0 to 1 are clamped before rounding: 0.4567 gives 457, and 1.3 gives 1000.
    const auto completed = static_cast<ULONGLONG>(
        std::lround(std::clamp(progress.done, 0.0, 1.0) * static_cast<double>(kTaskbarSteps)));
    switch (progress.state) {
    case State::Normal:
        return {TBPF_NORMAL, completed};
    case State::Failed:
        return {TBPF_ERROR, completed};
    case State::None:
        break;
    }
    return {TBPF_NOPROGRESS, 0};
}

TaskbarButton::~TaskbarButton() {
    if (taskbar_)
        taskbar_->Release();
}

bool TaskbarButton::Show(HWND window, const form::TaskbarProgress& progress) {
    if (!taskbar_) {
        EnterApartment();
        ITaskbarList3* taskbar = nullptr;
        const auto create = platform::win32::SystemFunction<decltype(::CoCreateInstance)>(
            L"ole32.dll", "CoCreateInstance");
        if (FAILED(create(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                          reinterpret_cast<void**>(&taskbar))))
            return false;
        // HrInit must succeed before other methods are used. The pointer is stored only after
        // that, so a failed attempt leaves taskbar_ null and the next Show tries again.
        if (FAILED(taskbar->HrInit())) {
            taskbar->Release();
            return false;
        }
        taskbar_ = taskbar;
    }
    const TaskbarCall call = TaskbarCallFor(progress);
    // The value first: a state set before it would show the old value for a moment.
    const bool valued =
        call.state == TBPF_NOPROGRESS ||
        SUCCEEDED(taskbar_->SetProgressValue(window, call.completed, kTaskbarSteps));
    return SUCCEEDED(taskbar_->SetProgressState(window, call.state)) && valued;
}

} // namespace kestrova::ui::win32
