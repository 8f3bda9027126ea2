// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova {

// The parts of a run, in their order, as the window tells the user where a run is.
enum class Stage { Demultiplexing, Indexing, WritingScriptAndJobList, Compressing };

// How a run ended.
struct RunOutcome {
    enum class Ending {
        Finished,  // every stage that ran started its tool and left its output
        Simulated, // simulation was on at each stage, so no tool ran
        WentWrong, // see whatWentWrong
        Aborted,   // the user answered Abort in the error box, which left the run
        // A failure that the error protocol passed on (one raised while its box was shown)
        // left the run.
        FailedInErrorBox,
    };
    Ending ending = Ending::Finished;
    // The first thing that went wrong, in plain words: a tool that could not be started, or
    // an output that a stage which ran did not leave.
    std::string whatWentWrong;

    friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};

} // namespace kestrova
