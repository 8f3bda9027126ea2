// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/job_check.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova::form {

// The box in which Start tells what the check found, before anything runs. A box of problems
// only tells them, with OK; a box of warnings alone asks whether to start all the same, with
// Yes and No, No the default.
struct CheckReport {
    enum class Icon { Information, Warning };
    std::string title;
    std::string text; // lines end in "\n"
    Icon icon = Icon::Warning;
    bool asksToGoOn = false;
    friend bool operator==(const CheckReport&, const CheckReport&) = default;
};

// The box for what the check found; nothing when it found nothing, and the run starts at once.
std::optional<CheckReport> ReportOf(const std::vector<Finding>& findings);

// Whether the run starts once the box has been answered: only after Yes in a box that asks.
constexpr bool StartsAfter(const CheckReport& report, bool answeredYes) {
    return report.asksToGoOn && answeredYes;
}

} // namespace kestrova::form
