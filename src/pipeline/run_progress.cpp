// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/run_progress.h"

#include <algorithm>
#include <array>

namespace kestrova {
namespace {

// Only the ratios between the weights matter, because RunShare divides by the sum of those that
// run.
constexpr double kDemultiplexingWeight = 10;
constexpr double kIndexingWeight = 5;
constexpr double kCompressingWeight = 85;

} // namespace

double RunShare(Stage stage, double stageDone, const StagesThatRun& runs) {
    struct Weighed {
        Stage stage;
        double weight;
    };
    const std::array<Weighed, 3> stages = {
        Weighed{Stage::Demultiplexing, runs.demultiplexing ? kDemultiplexingWeight : 0},
        Weighed{Stage::Indexing, runs.indexing ? kIndexingWeight : 0},
        Weighed{Stage::Compressing, runs.compressing ? kCompressingWeight : 0}};
    double total = 0;
    double done = 0;
    for (const Weighed& weighed : stages) {
        total += weighed.weight;
        // Relies on the order in which Stage declares its values. WritingScriptAndJobList has no
        // weight here, so with all three tools running it shows (10 + 5) / 100 = 0.15. Without
        // demultiplexing, indexing half done gives 2.5 / 90, about 0.028.
        if (weighed.stage < stage)
            done += weighed.weight;
        else if (weighed.stage == stage)
            done += weighed.weight * std::clamp(stageDone, 0.0, 1.0);
    }
    // With no tool stage running the total is 0, which must not be divided by.
    return total > 0 ? done / total : 0;
}

} // namespace kestrova
