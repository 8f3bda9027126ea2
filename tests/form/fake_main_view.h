// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/check_states.h"
#include "form/end_countdown.h"
#include "form/event_boundary.h"
#include "form/fake_preview_view.h"
#include "form/main_form_design.h"
#include "form/main_view.h"
#include "form/vob_files_form.h"
#include "form/vob_files_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kestrova::testing {

// A picker window without a toolkit: its items and ticks, and whether it is shown.
class FakeVobFilesView : public form::VobFilesView {
public:
    struct Item {
        std::string name;
        bool ticked = false;
    };

    void AddItem(const std::string& name) override { items.push_back({name}); }
    int ItemCount() const override { return static_cast<int>(items.size()); }
    std::string ItemText(int index) const override { return items.at(Index(index)).name; }
    bool Ticked(int index) const override { return items.at(Index(index)).ticked; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }

    std::vector<Item> items;
    bool shown = false;

private:
    static size_t Index(int index) { return static_cast<size_t>(index); }
};

// What a countdown window without a toolkit shows: its texts by position, whether it is
// shown, and its countdown while the window exists. It outlives its window.
struct FakeEndCountdown {
    std::vector<std::string> texts = std::vector<std::string>(form::EndCountdownDesign().size());
    bool shown = false;
    form::EndCountdown* countdown = nullptr;

    std::string Text(const char* name) const {
        return texts.at(static_cast<size_t>(form::EndCountdownPosition(name)));
    }
};

class FakeEndCountdownView : public form::EndCountdownView {
public:
    FakeEndCountdownView(form::EndCountdown& countdown, FakeEndCountdown& shows) : shows_(shows) {
        shows_.countdown = &countdown;
    }
    ~FakeEndCountdownView() override { shows_.countdown = nullptr; }
    FakeEndCountdownView(const FakeEndCountdownView&) = delete;
    FakeEndCountdownView& operator=(const FakeEndCountdownView&) = delete;

    void SetText(int control, const std::string& text) override {
        shows_.texts.at(static_cast<size_t>(control)) = text;
    }
    void Show() override { shows_.shown = true; }
    void Close() override { shows_.shown = false; }

private:
    FakeEndCountdown& shows_;
};

// The main window without a toolkit: the controls' values by position, option buttons that
// exclude the others of their container, and the events a toolkit would deliver while a tool
// runs or once a handler has returned.
// The main window without a toolkit: the controls' values by position, each set only as the
// form asks (no option button clears another, as a toolkit's call to set a tick does not),
// and the events a toolkit would deliver while a tool runs or once a handler has returned.
class FakeMainView : public form::MainView {
public:
    struct Control {
        std::string text;
        std::string toolTip;
        CheckValue check = 0;
        bool selected = false;
        form::Background background = form::Background::Normal;
    };

    // The handle the fake window is known by, for the dialogs it owns.
    static constexpr form::WindowHandle kHandle = 0x4b56;

    FakeMainView() : controls_(form::MainFormDesign().size()) {}

    std::string Text(int control) const override {
        ++reads;
        return At(control).text;
    }
    void SetText(int control, const std::string& text) override { At(control).text = text; }
    CheckValue CheckState(int control) const override {
        ++reads;
        return At(control).check;
    }
    void SetCheckState(int control, CheckValue state) override {
        At(control).check = form::ToolkitCheckState(form::CheckStates<CheckValue>{0, 1, 2}, state);
    }
    bool IsSelected(int control) const override {
        ++reads;
        return At(control).selected;
    }
    void SetSelected(int control, bool selected) override { At(control).selected = selected; }
    void SetToolTip(int control, const std::string& text) override { At(control).toolTip = text; }
    void SetBackground(int control, form::Background background) override {
        At(control).background = background;
        backgroundsSet.push_back(Design(control).name);
    }

    void SetCaption(const std::string& text) override {
        captions.push_back(text);
        captionTimes.push_back(std::chrono::steady_clock::now());
    }
    void SetTaskbarProgress(const form::TaskbarProgress& progress) override {
        taskbar.push_back(progress);
    }
    form::WindowHandle Handle() const override { return kHandle; }

    // Answers from checkAnswers, No once they run out.
    bool ShowCheckReport(const form::CheckReport& report) override {
        checkReports.push_back(report);
        if (checkAnswers.empty())
            return false;
        const bool answer = checkAnswers.front();
        checkAnswers.pop_front();
        return answer;
    }

    // Answers from stopAnswers, Stop for true; a question without an answer fails the test.
    bool ConfirmStop(const std::string& question) override {
        questions.push_back(question);
        if (stopAnswers.empty()) {
            ADD_FAILURE() << "no answer to: " << question;
            return false;
        }
        const bool stop = stopAnswers.front();
        stopAnswers.pop_front();
        return stop;
    }

    // Runs the next action of duringPump, as if the user had acted while a tool ran (at the
    // event boundary, as a toolkit delivers every event), then waits as plainly as a window to
    // which no event comes.
    bool HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                           platform::WaitClock::time_point until) override {
        ++pumps;
        if (!duringPump.empty()) {
            std::function<void()> action = std::move(duringPump.front());
            duringPump.pop_front();
            form::AtEventBoundary(action);
        }
        return platform::WaitUntil(handles, until);
    }
    void Later(std::function<void()> action) override { later_.push_back(std::move(action)); }
    std::unique_ptr<form::VobFilesView> NewVobFilesView(form::VobFilesForm&) override {
        auto view = std::make_unique<FakeVobFilesView>();
        pickers.push_back(view.get());
        return view;
    }
    std::unique_ptr<form::EndCountdownView>
    NewEndCountdownView(form::EndCountdown& countdown) override {
        countdowns.emplace_back();
        return std::make_unique<FakeEndCountdownView>(countdown, countdowns.back());
    }

    std::unique_ptr<form::PreviewView> NewPreviewView(form::PreviewForm&) override {
        auto view = std::make_unique<FakePreviewView>();
        previews.push_back(view.get());
        return view;
    }

    // What a toolkit does once the running handler has returned.
    void RunLater() {
        while (!later_.empty()) {
            std::function<void()> action = std::move(later_.front());
            later_.pop_front();
            action();
        }
    }

    Control& operator[](const char* name) { return At(form::MainFormPosition(name)); }

    std::deque<std::function<void()>> duringPump;
    std::deque<bool> stopAnswers;
    std::vector<std::string> questions;
    mutable int reads = 0; // of a control's text, tick or selection
    int pumps = 0;
    std::vector<std::string> captions;
    std::vector<std::chrono::steady_clock::time_point> captionTimes; // real time of each
    std::vector<form::TaskbarProgress> taskbar;
    std::deque<bool> checkAnswers;               // Yes (true) or No, one for each check's box
    std::vector<form::CheckReport> checkReports; // every check's box shown
    std::vector<std::string> backgroundsSet;     // names, in the order they were set
    std::vector<FakeVobFilesView*> pickers;      // every picker window made, the newest last
    std::vector<FakePreviewView*> previews;      // every preview window made, the newest last
    std::deque<FakeEndCountdown> countdowns;     // every countdown window made, the newest last

private:
    static const form::ControlDesign& Design(int control) {
        return form::MainFormDesign()[static_cast<size_t>(control)];
    }
    Control& At(int control) { return controls_.at(static_cast<size_t>(control)); }
    const Control& At(int control) const { return controls_.at(static_cast<size_t>(control)); }

    std::vector<Control> controls_;
    std::deque<std::function<void()>> later_;
};

} // namespace kestrova::testing
