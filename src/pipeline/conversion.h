// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/job_settings.h"
#include "pipeline/run_outcome.h"
#include "pipeline/run_progress.h"
#include "pipeline/tool_run.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

class RunReport;

// What a conversion run needs from outside the pipeline.
struct ConversionServices {
    // Runs a tool's command line and waits for it (see ExecCmd), telling the channel what the
    // tool does meanwhile.
    ToolStart ExecCmd;
    // Puts the machine to sleep (Suspend) or hibernates it; never called with Nothing.
    std::function<void(EndAction)> EndAction;
    // Told as each stage begins, and once as the run ends (before the end action, so that
    // the outcome is shown while the machine sleeps). Either may be left empty.
    std::function<void(Stage)> StageBegins;
    std::function<void(const RunOutcome&)> RunEnded;
    // Spends a short wait of the run's own (for Wine's answer when a Windows tool runs under
    // it), handling the window's events meanwhile; a plain pause when left empty.
    std::function<void(int32_t milliseconds)> Pause;
    // Told when a tool shows a message box and waits for the user to answer it: the tool's
    // name and the box's text. May be left empty.
    std::function<void(const std::string& tool, const std::string& text)> ToolWaits;
    // Told at each wake of the wait for a tool how far the run is. May be left empty.
    std::function<void(const RunProgress&)> Progress = nullptr;
    // Keeps the machine from going to sleep by itself for as long as what it returns is kept,
    // which a run does from its first tool to its end (before the end action): a simulated
    // run takes none. why: "Converting <title>". May be left empty.
    std::function<std::shared_ptr<void>(const std::string& why)> StayAwake = nullptr;
};

// A conversion run: prepares the folders, builds the command lines, runs the three
// tools under their switches, writes the script, the job list and CommandLines.txt, and
// carries out the end action unless the run was simulated. Each step reads the values it needs
// from the source afresh.
class Conversion {
public:
    Conversion(const JobSource& source, ConversionServices services);

    // One whole run, the body of the window's Start handler, whose name its failures carry.
    // An Abort answered anywhere inside it, also in a procedure it calls (WriteFile, ExecCmd),
    // ends it there: the outcome is Stopped, and no later step runs.
    // A run asked for while one is in progress (from an event handled while a tool runs) does
    // nothing: a nested run would rewrite the job list the compressor is reading.
    void Run();

    // Ends a run in progress once the tool it waits for has ended: no later stage runs, so no
    // tool is started after it and no end action taken. Asked while no tool runs (while Wine
    // is asked for a Windows tool's names), it ends the run before the stage's tool: the
    // stage's own files may still be written, its tool is not started. For a window that
    // closes while a tool runs.
    void StopAfterRunningTool() { stopping_ = running_; }

    bool Running() const { return running_; }

    // At each wake of the wait for a tool: measures how far its stage has come and tells it.
    void ToolCycle();

private:
    struct RunningTool;

    void Steps(RunReport& report);

    const JobSource& source_;
    ConversionServices services_;
    bool running_ = false;
    bool stopping_ = false;
    RunReport* report_ = nullptr;
    RunningTool* tool_ = nullptr;
};

} // namespace kestrova
