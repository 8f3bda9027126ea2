// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/run_report.h"

#include <utility>

namespace kestrova {
namespace {

// RunEnded may be unset; the outcome is then told to nobody.
void Tell(const ConversionServices& services, const RunOutcome& outcome) {
    if (services.RunEnded)
        services.RunEnded(outcome);
}

} // namespace

void RunReport::StageChecked(CheckValue simulate) {
    checkedAny_ = true;
    // One stage read with simulation off makes this false for good. It starts out true, so Reached
    // also needs checkedAny_ before it may say Simulated.
    simulatedAll_ = simulatedAll_ && simulate != 0;
}

void RunReport::WentWrong(std::string what) {
    if (whatWentWrong_.empty())
        whatWentWrong_ = std::move(what);
}

void RunReport::Reached(const ConversionServices& services) {
    // Set before RunEnded is called, so that a later Left stays silent even if that call throws.
    reachedEnd_ = true;
    // Something that went wrong outranks simulation.
    Tell(services, !whatWentWrong_.empty()
                       ? RunOutcome{RunOutcome::Ending::WentWrong, whatWentWrong_}
                   : checkedAny_ && simulatedAll_ ? RunOutcome{RunOutcome::Ending::Simulated, {}}
                                                  : RunOutcome{RunOutcome::Ending::Finished, {}});
}

void RunReport::Left(const ConversionServices& services, bool stopping, bool failed) const {
    if (!reachedEnd_ && !stopping)
        Tell(services,
             {failed ? RunOutcome::Ending::FailedInErrorBox : RunOutcome::Ending::Aborted, {}});
}

} // namespace kestrova
