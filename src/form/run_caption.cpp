#include "form/run_caption.h"

#include "form/main_form_design.h"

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
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::string RunningCaption(Stage stage, std::chrono::seconds elapsed) {
    return Captioned(std::string(StageName(stage)) + " " + ElapsedText(elapsed));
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
    if (!running_) {
        running_ = true;
        started_ = now_();
    }
    stage_ = stage;
    waiting_ = false;
    Show();
}

void RunCaption::Tick() {
    if (running_ && !waiting_ && Elapsed() != shown_)
        Show();
}

std::optional<std::chrono::steady_clock::duration> RunCaption::UntilNextTick() const {
    if (!running_ || waiting_)
        return std::nullopt;
    return started_ + shown_ + std::chrono::seconds(1) - now_();
}

void RunCaption::ToolWaits(const std::string& tool, const std::string& text) {
    waiting_ = running_;
    view_.SetCaption(WaitingCaption(tool, text));
}

void RunCaption::Ended(const RunOutcome& outcome) {
    running_ = false;
    waiting_ = false;
    view_.SetCaption(EndedCaption(outcome, Elapsed()));
}

std::chrono::seconds RunCaption::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::seconds>(now_() - started_);
}

void RunCaption::Show() {
    shown_ = Elapsed();
    view_.SetCaption(RunningCaption(stage_, shown_));
}

} // namespace kestrova::form
