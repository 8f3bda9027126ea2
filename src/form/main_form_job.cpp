// SPDX-License-Identifier: GPL-2.0-or-later
// The job's values as the run and the check before it read them from the main window's
// controls.

#include "form/job_fields.h"
#include "form/main_form.h"
#include "form/main_form_design.h"

#include <array>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova::form {
namespace {

struct CheckControl {
    CheckValue JobSettings::*value;
    const char* control;
};

constexpr CheckControl kCheckControls[] = {
    {&JobSettings::Simulate, "cckSimulate"},
    {&JobSettings::RunDemultiplexing, "cckRunDemultiplexing"},
    {&JobSettings::RunReindexing, "cckRunReindexing"},
    {&JobSettings::RunCompression, "cckRunCompression"},
};

struct AudioOption {
    const char* control;
    AudioType type;
};

// The audio options in the order they are examined: the last one that is on gives the type.
constexpr AudioOption kAudioOptions[] = {
    {"optMPA", AudioType::MPA},     {"optAC3", AudioType::AC3}, {"optAC3_2", AudioType::AC3_2},
    {"optAC3_3", AudioType::AC3_3}, {"optWav", AudioType::Wav},
};

// Where each of a table's controls stands in the window.
template <typename Table> std::vector<int> PositionsOf(const Table& table) {
    std::vector<int> positions;
    positions.reserve(std::size(table));
    for (const auto& entry : table)
        positions.push_back(MainFormPosition(entry.control));
    return positions;
}

// The position of the control that holds value in table.
template <typename Table, typename Value>
int PositionFor(Value JobSettings::*value, const Table& table, const std::vector<int>& positions) {
    for (size_t i = 0; i < std::size(table); ++i)
        if (table[i].value == value)
            return positions[i];
    throw std::invalid_argument("no control holds this value of the job");
}

// The positions of the controls that hold the job's values, each found by its name once, so
// that a value the run reads costs the one call to the view that reads it.
struct JobControls {
    std::vector<int> texts = PositionsOf(JobTextFields());
    std::vector<int> checks = PositionsOf(kCheckControls);
    std::vector<int> audio = PositionsOf(kAudioOptions);
    int suspend = MainFormPosition("OptionSuspend");
    int hibernate = MainFormPosition("OptionHibernate");
};

const JobControls& TheJobControls() {
    static const JobControls controls;
    return controls;
}

} // namespace

std::string MainForm::Read(std::string JobSettings::*field) const {
    // The form holds the VOB selection itself.
    if (field == &JobSettings::VOBSelection)
        return vobSelection_;
    return view_.Text(PositionFor(field, JobTextFields(), TheJobControls().texts));
}

CheckValue MainForm::Read(CheckValue JobSettings::*field) const {
    return view_.CheckState(PositionFor(field, kCheckControls, TheJobControls().checks));
}

// A settings file may leave no audio option on. Examined from the last, the first one on is
// the type.
AudioType MainForm::Read(AudioType JobSettings::*) const {
    for (size_t i = std::size(kAudioOptions); i-- > 0;)
        if (view_.IsSelected(TheJobControls().audio[i]))
            return kAudioOptions[i].type;
    return AudioType::NoAudio;
}

EndAction MainForm::Read(EndAction JobSettings::*) const {
    if (view_.IsSelected(TheJobControls().suspend))
        return EndAction::Suspend;
    if (view_.IsSelected(TheJobControls().hibernate))
        return EndAction::Hibernate;
    return EndAction::Nothing;
}

JobSettings MainForm::Current() const {
    JobSettings job;
    for (const JobTextField& field : JobTextFields())
        job.*field.value = Read(field.value);
    job.VOBSelection = vobSelection_;
    for (const CheckControl& check : kCheckControls)
        job.*check.value = Read(check.value);
    job.Audio = Read(&JobSettings::Audio);
    job.AtEnd = Read(&JobSettings::AtEnd);
    return job;
}

} // namespace kestrova::form
