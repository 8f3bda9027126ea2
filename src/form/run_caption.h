// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_view.h"
#include "form/time_left.h"
#include "pipeline/run_outcome.h"
#include "pipeline/run_progress.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kestrova::form {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// The stage's name as the window shows it ("Compressing").
[[nodiscard]] const char* StageName(Stage stage);

// "h:mm:ss", hours without a limit.
[[nodiscard]] std::string ElapsedText(std::chrono::seconds elapsed);

// "Kestrova – <stage> <h:mm:ss>" while a run goes on in a stage that cannot be measured.
[[nodiscard]] std::string RunningCaption(Stage stage, std::chrono::seconds elapsed);

// "Kestrova – <stage> <nn> %", and " – <h:mm:ss> left" (of the whole run) once that is known,
// while a stage is measured; the share is shown in whole per cents, rounded down.
[[nodiscard]] std::string ProgressCaption(Stage stage, double stageDone,
                                          std::optional<std::chrono::seconds> left);

// "Kestrova – <tool> is waiting: <text>" while a tool shows a message box and waits for the
// user to answer it.
[[nodiscard]] std::string WaitingCaption(const std::string& tool, const std::string& text);

// "Kestrova – finished in <h:mm:ss>", "Kestrova – simulated", "Kestrova – stopped" or
// "Kestrova – <what went wrong>" once it has ended.
[[nodiscard]] std::string EndedCaption(const RunOutcome& outcome, std::chrono::seconds elapsed);

// The main window's caption as the window's own title, then, from a run's first stage, where
// the run is (how far its stage has come and how long the run has left, else for how long it
// has gone on), and after it, until the next run, how it ended; and the run's share done on
// the taskbar.
class RunCaption {
public:
    RunCaption(MainView& view, SteadyClock now);

    // Shows the stage once, with the time since the run's first stage began (0 for that one).
    void StageBegins(Stage stage);
    // While a tool runs: how far the run has come.
    void Progress(const RunProgress& progress);
    // While a tool runs: the time shown moves on once its second has passed, and only during
    // a run.
    void Tick();
    // How long until the time shown next moves on, by the caption's clock; the wait for a tool
    // wakes for it, and for nothing else of its own. Nothing while no run goes on.
    std::optional<std::chrono::steady_clock::duration> UntilNextTick() const;
    // The tool has stopped to show a message; the caption says so until the next stage.
    void ToolWaits(const std::string& tool, const std::string& text);
    void Ended(const RunOutcome& outcome);
    // After the run: something that followed its end, such as "suspend cancelled".
    void EndedThen(const std::string& what);

private:
    std::chrono::seconds Elapsed() const;
    void Show();
    void Caption(const std::string& text);
    void Taskbar(const TaskbarProgress& progress);

    MainView& view_;
    SteadyClock now_;
    bool running_ = false;
    bool waiting_ = false;
    Stage stage_ = Stage::Demultiplexing;
    std::chrono::steady_clock::time_point started_;
    std::chrono::seconds shown_{};
    std::optional<RunProgress> progress_; // of the stage now running, once told
    TimeLeft timeLeft_;
    std::string caption_;
    TaskbarProgress taskbar_;
};

} // namespace kestrova::form
