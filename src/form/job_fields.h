// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/job_settings.h"

#include <span>
#include <string>
#include <string_view>

namespace kestrova::form {

// A text field of the job: the text box that holds it, the job's value it gives, and the
// label that names it in the window, after the caption of its frame where the label alone is
// only a word of the frame's ("Aspect Ratio" "Input").
struct JobTextField {
    const char* control;
    std::string JobSettings::*value;
    const char* label;
    const char* frame = nullptr;
};

// The job's text fields, in the window's reading order.
std::span<const JobTextField> JobTextFields();

// The field of the named text box; throws std::invalid_argument for any other name.
const JobTextField& JobTextFieldOf(std::string_view control);

// The field's name as the window shows it ("Title", "Aspect Ratio Input").
std::string FieldLabel(const JobTextField& field);

// A control's caption as the window shows it: without the blanks at either end, and without
// the "&" that marks its access key.
std::string ShownCaption(std::string_view control);

} // namespace kestrova::form
