// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/run_outcome.h"

#include <optional>

namespace kestrova {

// Where a run is while one of its tools works, as the window shows it.
struct RunProgress {
    Stage stage = Stage::Demultiplexing;
    // The share of the stage done, from 0 to 1; nothing while it cannot be measured.
    std::optional<double> stageDone;
    // The share of the whole run done, the stages weighed by how long they usually take.
    double runDone = 0;
    // A stage of this run has gone wrong already.
    bool wentWrong = false;

    friend bool operator==(const RunProgress&, const RunProgress&) = default;
};

// Which of the three tool stages a run starts, as their switches read now.
struct StagesThatRun {
    bool demultiplexing = false;
    bool indexing = false;
    bool compressing = false;
};

// The share of the whole run done when stage has done stageDone of itself: the stages before
// it count whole, those that do not run not at all. Compression takes most of a run's time,
// demultiplexing the VOB files a tenth of it, indexing the video half that.
[[nodiscard]] double RunShare(Stage stage, double stageDone, const StagesThatRun& runs);

} // namespace kestrova
