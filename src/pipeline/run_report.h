// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/conversion.h"
#include "support/check_value.h"

#include <string>

namespace kestrova {

// What a run has seen that its outcome tells, and the telling of that outcome.
class RunReport {
public:
    // Simulation as a stage's switch was read.
    void StageChecked(CheckValue simulate);
    // Keeps only the first thing that went wrong.
    void WentWrong(std::string what);
    bool AnythingWentWrong() const { return !whatWentWrong_.empty(); }
    // Tells the outcome once the run has come to its end.
    void Reached(const ConversionServices& services);
    // Tells the outcome of a run left before its end: by the user's Abort, or by a failure
    // that the error protocol passed on. A window that is going (stopping) is told nothing.
    void Left(const ConversionServices& services, bool stopping, bool failed) const;

private:
    bool checkedAny_ = false;
    bool simulatedAll_ = true;
    bool reachedEnd_ = false;
    std::string whatWentWrong_;
};

} // namespace kestrova
