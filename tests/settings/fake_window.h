// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"
#include "settings/form_window.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrova::testing {

// A control of the fake window with its value. Option buttons of one group exclude each
// other, as on a real window.
struct FakeControl {
    ControlInfo info;
    std::string group;
    std::string text;
    CheckValue check = 0;
    bool selected = false;
    int clicks = 0;
};

// A window without a toolkit that remembers in which order its controls were set.
class FakeWindow : public FormWindow {
public:
    FakeWindow(std::string name, std::vector<FakeControl> controls)
        : name_(std::move(name)), controls_(std::move(controls)) {}

    std::string Name() const override { return name_; }
    std::vector<ControlInfo> Controls() const override {
        ++walks_;
        if (failToList)
            throw Failure(5, "Invalid procedure call or argument");
        std::vector<ControlInfo> infos;
        for (const FakeControl& control : controls_)
            infos.push_back(control.info);
        return infos;
    }

    std::string Text(int position) const override { return At(position).text; }
    void SetText(int position, const std::string& text) override { Set(position).text = text; }

    CheckValue CheckState(int position) const override { return At(position).check; }
    void SetCheckState(int position, CheckValue state) override {
        EXPECT_TRUE(state >= 0 && state <= 2) << "a check box refuses " << state;
        Set(position).check = state;
    }

    bool IsSelected(int position) const override { return At(position).selected; }
    void SetSelected(int position, bool selected) override {
        FakeControl& button = Set(position);
        if (selected) {
            for (FakeControl& other : controls_)
                if (other.info.kind == ControlKind::OptionButton && other.group == button.group)
                    other.selected = false;
            ++button.clicks;
        }
        button.selected = selected;
    }

    // The control with this name (and index, for array members).
    FakeControl& operator[](const std::string& name) {
        for (FakeControl& control : controls_)
            if (control.info.name == name)
                return control;
        ADD_FAILURE() << "no control " << name;
        return controls_.front();
    }
    FakeControl& Member(const std::string& name, int index) {
        for (FakeControl& control : controls_)
            if (control.info.name == name && control.info.index == index)
                return control;
        ADD_FAILURE() << "no control " << name << "(" << index << ")";
        return controls_.front();
    }

    // The names of the controls set so far, in order.
    const std::vector<std::string>& SetSoFar() const { return set_; }
    // How often the controls were listed, once for each walk.
    int Walks() const { return walks_; }
    const std::vector<FakeControl>& All() const { return controls_; }

    // Makes the listing of the controls fail, before any control is read or set.
    bool failToList = false;

private:
    const FakeControl& At(int position) const {
        return controls_.at(static_cast<size_t>(position));
    }
    FakeControl& Set(int position) {
        FakeControl& control = controls_.at(static_cast<size_t>(position));
        set_.push_back(control.info.name);
        return control;
    }

    std::string name_;
    std::vector<FakeControl> controls_;
    std::vector<std::string> set_;
    mutable int walks_ = 0;
};

// The main window's controls in its own order, with the values it has when created.
inline FakeWindow MainFormWindow() {
    std::vector<FakeControl> controls;
    for (const form::ControlDesign& design : form::MainFormDesign()) {
        FakeControl control;
        control.info = {form::WalkKind(design.kind), design.name, std::nullopt};
        control.group = design.container ? design.container : "";
        control.selected = design.selected;
        controls.push_back(control);
    }
    return FakeWindow("MainForm", std::move(controls));
}

} // namespace kestrova::testing
