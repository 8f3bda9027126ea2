// The job's values as the run reads them from the main window's controls.

#include "form/main_form.h"

#include "form/main_form_design.h"

#include <array>
#include <iterator>
#include <stdexcept>
#include <string>

namespace kestrova::form {
namespace {

template <typename Value> struct FieldControl {
    Value JobSettings::*field;
    const char* control;
};

// The controls the job's text values are read from.
constexpr FieldControl<std::string> kTextControls[] = {
    {&JobSettings::Title, "txtTitle"},
    {&JobSettings::VOBFolder, "txtVOBFolder"},
    {&JobSettings::OutputFolder, "txtOutputFolder"},
    {&JobSettings::JavaPath, "txtJavaPath"},
    {&JobSettings::ProjectXPath, "txtProjectXPath"},
    {&JobSettings::DGIndexPath, "txtDGIndexPath"},
    {&JobSettings::DGDecodePath, "txtDGDecodePath"},
    {&JobSettings::MpaSourcePath, "txtmpasourcePath"},
    {&JobSettings::VirtualDubFolder, "txtVirtualDubFolder"},
    {&JobSettings::VirtualDubConfiguration, "txtVirtualDubConfiguration"},
    {&JobSettings::StartOffset, "txtStartOffset"},
    {&JobSettings::StopOffset, "txtStopOffset"},
    {&JobSettings::CropLeft, "txtLeft"},
    {&JobSettings::CropTop, "txtTop"},
    {&JobSettings::CropRight, "txtRight"},
    {&JobSettings::CropBottom, "txtBottom"},
    {&JobSettings::ARInput, "txtARInput"},
    {&JobSettings::AROutput, "txtAROutput"},
};

constexpr FieldControl<CheckValue> kCheckControls[] = {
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
template <typename Entry, size_t N> std::array<int, N> PositionsOf(const Entry (&controls)[N]) {
    std::array<int, N> positions{};
    for (size_t i = 0; i < N; ++i)
        positions[i] = MainFormPosition(controls[i].control);
    return positions;
}

// The position of field's control.
template <typename Value, size_t N>
int PositionFor(Value JobSettings::*field, const FieldControl<Value> (&controls)[N],
                const std::array<int, N>& positions) {
    for (size_t i = 0; i < N; ++i)
        if (controls[i].field == field)
            return positions[i];
    throw std::invalid_argument("no control holds this value of the job");
}

// The positions of the controls that hold the job's values, each found by its name once, so
// that a value the run reads costs the one call to the view that reads it.
struct JobControls {
    std::array<int, std::size(kTextControls)> texts = PositionsOf(kTextControls);
    std::array<int, std::size(kCheckControls)> checks = PositionsOf(kCheckControls);
    std::array<int, std::size(kAudioOptions)> audio = PositionsOf(kAudioOptions);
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
    return view_.Text(PositionFor(field, kTextControls, TheJobControls().texts));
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

} // namespace kestrova::form
