// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/end_countdown.h"

#include <stdexcept>
#include <utility>

namespace kestrova::form {
namespace {

// clang-format off
constexpr ControlDesign kEndCountdownDesign[] = {
    {"lblCountdown", Design::Label, "", nullptr, 240, 240, 3120, 285, 2},
    {"cmdNow", Design::Button, "", nullptr, 240, 780, 1575, 375, 0},
    {"cmdCancel", Design::Button, "Cancel", nullptr, 1935, 780, 1425, 375, 1, "", false, false, true},
};
// clang-format on

} // namespace

std::span<const ControlDesign> EndCountdownDesign() {
    return kEndCountdownDesign;
}

// The index in the table is also the control number that the view's SetText takes. An unknown name
// throws, so no text can land on a wrong control.
int EndCountdownPosition(std::string_view name) {
    for (size_t i = 0; i < std::size(kEndCountdownDesign); ++i)
        if (name == kEndCountdownDesign[i].name)
            return static_cast<int>(i);
    throw std::invalid_argument("the countdown has no control " + std::string(name));
}

// The view is made once the callbacks are in place but before started_ and open_ get their initial
// values, so makeView may keep the reference it is given but must not send events through it yet.
EndCountdown::EndCountdown(EndAction action, SteadyClock now,
                           std::function<void(EndAction)> carryOut,
                           std::function<void(const std::string&)> cancelled,
                           const ViewMaker& makeView)
    : action_(action), now_(std::move(now)), carryOut_(std::move(carryOut)),
      cancelled_(std::move(cancelled)), view_(makeView(*this)) {
    view_->SetText(EndCountdownPosition("cmdNow"),
                   action_ == EndAction::Hibernate ? "Hibernate now" : "Suspend now");
}

void EndCountdown::Show() {
    open_ = true;
    // The start time has to be set before ShowTimeLeft, which counts from it.
    started_ = now_();
    ShowTimeLeft();
    view_->Show();
}

void EndCountdown::Tick() {
    if (!open_)
        return;
    // Running out takes the same path as a click on the "now" button, so both close the window
    // before the action.
    if (now_() - started_ >= kLength) {
        cmdNow_Click();
        return;
    }
    ShowTimeLeft();
}

// The window goes before the machine sleeps, so that it is not there when it wakes.
void EndCountdown::cmdNow_Click() {
    if (!open_)
        return;
    // Close clears open_ first, so a Tick or a click that arrives while carryOut_ runs returns at
    // the guard and the action is not carried out twice.
    Close();
    carryOut_(action_);
}

void EndCountdown::cmdCancel_Click() {
    if (!open_)
        return;
    Close();
    cancelled_(action_ == EndAction::Hibernate ? "hibernate cancelled" : "suspend cancelled");
}

// Whole seconds, rounded up: the window never says 0 before the time has run out.
void EndCountdown::ShowTimeLeft() {
    // With 59.2 s gone, 0.8 s are left and the label says 1. The clock is read again after Tick's
    // own test, so the rest may already be negative; the text then stays at 0.
    const auto left = kLength - (now_() - started_);
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    view_->SetText(EndCountdownPosition("lblCountdown"),
                   std::string(action_ == EndAction::Hibernate ? "Hibernating" : "Suspending") +
                       " in " + std::to_string(seconds < 0 ? 0 : seconds) + " s");
}

void EndCountdown::Close() {
    open_ = false;
    view_->Close();
}

} // namespace kestrova::form
