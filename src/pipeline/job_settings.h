// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/check_value.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kestrova {

enum class AudioType { MPA, AC3, AC3_2, AC3_3, Wav, NoAudio };

enum class EndAction { Nothing, Suspend, Hibernate };

// The values of one conversion run, each named after the window field it comes from. Text
// fields hold the text exactly as typed.
struct JobSettings {
    std::string Title;
    std::string VOBFolder;
    std::string VOBSelection; // ";"-joined names of the chosen VOB files
    std::string OutputFolder;
    std::string JavaPath;
    std::string ProjectXPath;
    std::string DGIndexPath;
    std::string DGDecodePath;
    std::string MpaSourcePath;
    std::string VirtualDubFolder;
    std::string VirtualDubConfiguration;
    std::string StartOffset;
    std::string StopOffset;
    std::string CropLeft;
    std::string CropTop;
    std::string CropRight;
    std::string CropBottom;
    std::string ARInput;
    std::string AROutput;
    AudioType Audio = AudioType::MPA;
    CheckValue Simulate = 0;
    CheckValue RunDemultiplexing = 0;
    CheckValue RunReindexing = 0;
    CheckValue RunCompression = 0;
    EndAction AtEnd = EndAction::Nothing;
};

// A stage runs only when simulation is off (0) and its own switch is on (not 0).
constexpr bool StageRuns(CheckValue simulate, CheckValue stageSwitch) {
    return simulate == 0 && stageSwitch != 0;
}

// Where a run reads the job's values, one at a time and afresh at every read: the window
// reads the value's control when asked, so a value changed while a tool runs is taken by the
// steps after it.
class JobSource {
public:
    virtual ~JobSource() = default;
    virtual std::string Read(std::string JobSettings::*field) const = 0;
    virtual CheckValue Read(CheckValue JobSettings::*field) const = 0;
    virtual AudioType Read(AudioType JobSettings::*field) const = 0;
    virtual EndAction Read(EndAction JobSettings::*field) const = 0;
};

// A job source that always gives the same values.
class FixedJobSource : public JobSource {
public:
    explicit FixedJobSource(JobSettings settings) : settings_(std::move(settings)) {}
    std::string Read(std::string JobSettings::*field) const override { return settings_.*field; }
    CheckValue Read(CheckValue JobSettings::*field) const override { return settings_.*field; }
    AudioType Read(AudioType JobSettings::*field) const override { return settings_.*field; }
    EndAction Read(EndAction JobSettings::*field) const override { return settings_.*field; }
    JobSettings& Settings() { return settings_; }

private:
    JobSettings settings_;
};

} // namespace kestrova
