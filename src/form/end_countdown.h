// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/end_countdown_view.h"
#include "form/main_form_design.h"
#include "pipeline/job_settings.h"

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kestrova::form {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// The small window's controls: the label that counts down, "Suspend now" and "Cancel".
std::span<const ControlDesign> EndCountdownDesign();
int EndCountdownPosition(std::string_view name);
inline constexpr const char* kEndCountdownCaption = "Kestrova";
inline constexpr int kEndCountdownWidth = 3600;  // client area, twips
inline constexpr int kEndCountdownHeight = 1380; // client area, twips

// The minute before the machine is put to sleep or hibernated at the end of a run, in which
// someone at the machine can call it off: "Suspending in 60 s" counting down, with "Suspend
// now" and "Cancel". The end action is carried out once the time has run out or at "now";
// Cancel leaves the machine on and tells so ("suspend cancelled").
class EndCountdown {
public:
    using ViewMaker = std::function<std::unique_ptr<EndCountdownView>(EndCountdown&)>;
    static constexpr std::chrono::seconds kLength{60};

    // action is Suspend or Hibernate.
    EndCountdown(EndAction action, SteadyClock now, std::function<void(EndAction)> carryOut,
                 std::function<void(const std::string&)> cancelled, const ViewMaker& makeView);

    void Show();
    // True from Show until the action is carried out or cancelled.
    bool IsOpen() const { return open_; }

    void Tick();
    void cmdNow_Click();
    void cmdCancel_Click();

private:
    void ShowTimeLeft();
    void Close();

    EndAction action_;
    SteadyClock now_;
    std::function<void(EndAction)> carryOut_;
    std::function<void(const std::string&)> cancelled_;
    std::unique_ptr<EndCountdownView> view_;
    std::chrono::steady_clock::time_point started_{};
    bool open_ = false;
};

} // namespace kestrova::form
