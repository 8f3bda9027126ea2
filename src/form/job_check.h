// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/job_fields.h"
#include "pipeline/job_settings.h"

#include <optional>
#include <string>
#include <vector>

// The check of a job before its run: what would make the run fail or do harm, told in the
// window's own words before anything is written or started. What only the run can meet (a
// folder that cannot be made, a full disk) is left to the run's error protocol.
namespace kestrova::form {

// A problem keeps the run from starting; a warning is told, and the user may go on past it.
// A run with nothing to do does not start either, for want of anything to run.
enum class Severity { Problem, Warning, NothingToDo };

struct Finding {
    Severity severity;
    std::string text;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// Which runs look at a row: every run that has anything to do, or those with one of the
// named stages ticked, simulated or not. A row about a tool's own file is left out of a
// simulated run, which starts no tool.
enum Needs : unsigned {
    kEveryRun = 0,
    kDemultiplexing = 1U << 0,
    kIndexing = 1U << 1,
    kCompression = 1U << 2,
    kToolFile = 1U << 3,
};

// What a rule finds wrong with the job in the field it is given (the one its finding names;
// it may look at other values of the job as well): the finding's text, or nothing.
using CheckRule = std::optional<std::string> (*)(const JobSettings& job, const JobTextField& field);

// One row of the check: when it is looked at, what its finding weighs, its rule, and the text
// box of its field.
struct CheckRow {
    unsigned needs;
    Severity severity;
    CheckRule rule;
    const char* field;
};

// What the rows find in the job, in their order; nothing when the run may start without a
// word. With no stage ticked and simulation off the one finding is that there is nothing to
// do, and no row is looked at.
std::vector<Finding> CheckJob(const JobSettings& job);

} // namespace kestrova::form
