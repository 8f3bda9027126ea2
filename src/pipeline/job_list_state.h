// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The compressor (VirtualDub) rewrites its job list as it works through it: "// $state 1"
// while a job runs, then 2 when it is done, 4 when it was aborted and 5 when it failed, with
// "// $error "<why>"" beside it.
struct JobListState {
    static constexpr int kRunning = 1;
    static constexpr int kDone = 2;
    static constexpr int kAborted = 4;
    static constexpr int kFailed = 5;

    std::optional<int> state; // of the first job
    std::string error;        // its $error text, escapes undone
};

[[nodiscard]] JobListState ReadJobListState(std::string_view jobList);

} // namespace kestrova
