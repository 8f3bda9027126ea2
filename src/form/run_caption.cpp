// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/run_caption.h"

#include "form/main_form_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kestrova::form {
namespace {

// The caption and what follows it, apart by an en dash.
std::string Captioned(const std::string& what) {
    return std::string(kMainFormCaption) + " \u2013 " + what;
}

} // namespace

const char* StageName(Stage stage) {
    switch (stage) {
    case Stage::Demultiplexing:
        return "Demultiplexing";
    case Stage::Indexing:
        return "Indexing";
    case Stage::WritingScriptAndJobList:
        return "Writing the script and job list";
    case Stage::Compressing:
        return "Compressing";
    }
    return "";
}

std::string ElapsedText(std::chrono::seconds elapsed) {
    // A negative time shows as 0:00:00. Otherwise 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5
    // seconds, "1:02:05"; hours are not wrapped into days.
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::string RunningCaption(Stage stage, std::chrono::seconds elapsed) {
    return Captioned(std::string(StageName(stage)) + " " + ElapsedText(elapsed));
}

std::string ProgressCaption(Stage stage, double stageDone,
                            std::optional<std::chrono::seconds> left) {
    // Rounded down, but not below what the share means: 0.29 is 29 %, whatever its binary form.
    const int percent = static_cast<int>(std::floor(std::clamp(stageDone, 0.0, 1.0) * 100 + 1e-9));
    std::string text = std::string(StageName(stage)) + " " + std::to_string(percent) + " %";
    if (left)
        text += " \u2013 " + ElapsedText(*left) + " left";
    return Captioned(text);
}

std::string WaitingCaption(const std::string& tool, const std::string& text) {
    return Captioned(tool + " is waiting: " + text);
}

std::string EndedCaption(const RunOutcome& outcome, std::chrono::seconds elapsed) {
    switch (outcome.ending) {
    case RunOutcome::Ending::Finished:
        return Captioned("finished in " + ElapsedText(elapsed));
    case RunOutcome::Ending::Simulated:
        return Captioned("simulated");
    case RunOutcome::Ending::WentWrong:
        return Captioned(outcome.whatWentWrong);
    case RunOutcome::Ending::Aborted:
    case RunOutcome::Ending::FailedInErrorBox:
        return Captioned("stopped");
    }
    return kMainFormCaption;
}

RunCaption::RunCaption(MainView& view, SteadyClock now) : view_(view), now_(std::move(now)) {}

void RunCaption::StageBegins(Stage stage) {
    // Only a run's first stage sets the start time; later stages keep it, so the time shown is
    // that of the whole run. Ended clears running_, which makes the next call start a new run.
    if (!running_) {
        running_ = true;
        started_ = now_();
        Taskbar({TaskbarProgress::State::Normal, 0});
    }
    stage_ = stage;
    // The last stage's measurements must go before Show, or the new stage would appear with the
    // old one's percentage. The time left starts afresh too, as its rate holds for one stage.
    progress_.reset();
    timeLeft_.StageBegins(now_());
    waiting_ = false;
    Show();
}

// A report that comes outside a run is dropped, so it cannot overwrite the caption that tells how
// the run ended.
void RunCaption::Progress(const RunProgress& progress) {
    if (!running_)
        return;
    stage_ = progress.stage;
    progress_ = progress;
    // Fed before Show, which asks timeLeft_ for the estimate. A stage that cannot be measured adds
    // no samples.
    if (progress.stageDone)
        timeLeft_.Measured(now_(), progress.runDone);
    // A tool waiting on its message box keeps the caption that says so.
    if (!waiting_)
        Show();
    Taskbar({progress.wentWrong ? TaskbarProgress::State::Failed : TaskbarProgress::State::Normal,
             progress.runDone});
}

void RunCaption::Tick() {
    // Compares whole seconds, so frequent calls redraw no more than once a second.
    if (running_ && !waiting_ && Elapsed() != shown_)
        Show();
}

std::optional<std::chrono::steady_clock::duration> RunCaption::UntilNextTick() const {
    if (!running_ || waiting_)
        return std::nullopt;
    // With 5 s shown and 5.3 s gone this is 0.7 s. It is zero or negative once the change is due,
    // until Show brings shown_ up to date.
    return started_ + shown_ + std::chrono::seconds(1) - now_();
}

void RunCaption::ToolWaits(const std::string& tool, const std::string& text) {
    // The caption is set even outside a run, but only a run is marked as waiting. While marked,
    // Tick and Progress leave the caption alone.
    waiting_ = running_;
    Caption(WaitingCaption(tool, text));
}

void RunCaption::Ended(const RunOutcome& outcome) {
    running_ = false;
    waiting_ = false;
    // Elapsed needs only started_, which outlasts running_.
    Caption(EndedCaption(outcome, Elapsed()));
    // A failed run leaves its bar at the share reached, marked as failed; the other endings reset
    // the taskbar to its default state.
    if (outcome.ending == RunOutcome::Ending::WentWrong)
        Taskbar({TaskbarProgress::State::Failed, taskbar_.done});
    else
        Taskbar({});
}

void RunCaption::EndedThen(const std::string& what) {
    // Adds to the caption now shown, so a second call appends after the first one's text.
    if (!running_)
        Caption(caption_ + " \u2013 " + what);
}

std::chrono::seconds RunCaption::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::seconds>(now_() - started_);
}

void RunCaption::Show() {
    // Noted for the percentage form as well, since Tick and UntilNextTick go by it in both forms.
    shown_ = Elapsed();
    if (progress_ && progress_->stageDone)
        Caption(ProgressCaption(stage_, *progress_->stageDone, timeLeft_.Left()));
    else
        Caption(RunningCaption(stage_, shown_));
}

void RunCaption::Caption(const std::string& text) {
    // The view is called only for a change; caption_ and taskbar_ hold what it was last given.
    if (text == caption_)
        return;
    caption_ = text;
    view_.SetCaption(text);
}

void RunCaption::Taskbar(const TaskbarProgress& progress) {
    if (progress == taskbar_)
        return;
    taskbar_ = progress;
    view_.SetTaskbarProgress(progress);
}

} // namespace kestrova::form
