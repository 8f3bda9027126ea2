// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/job_fields.h"

#include "form/main_form_design.h"

#include <algorithm>
#include <stdexcept>

namespace kestrova::form {
namespace {

using J = JobSettings;

// Ties text values of the job to the boxes that hold them and to the captions that name them. The
// rows refer to controls by name only, and a label's text is looked up in the main window's design
// when it is asked for. A control renamed there must therefore be renamed here too: the compiler
// accepts a stale label or frame name, and the lookup throws at run time.
constexpr JobTextField kFields[] = {
    {"txtTitle", &J::Title, "Label20"},
    {"txtVOBFolder", &J::VOBFolder, "Label21"},
    {"txtOutputFolder", &J::OutputFolder, "Label19"},
    {"txtJavaPath", &J::JavaPath, "Label9"},
    {"txtProjectXPath", &J::ProjectXPath, "Label4"},
    {"txtDGIndexPath", &J::DGIndexPath, "Label5"},
    {"txtDGDecodePath", &J::DGDecodePath, "Label7"},
    {"txtmpasourcePath", &J::MpaSourcePath, "Label10"},
    {"txtVirtualDubFolder", &J::VirtualDubFolder, "Label6"},
    {"txtVirtualDubConfiguration", &J::VirtualDubConfiguration, "Label8"},
    {"txtTop", &J::CropTop, "Label13", "Frame1"},
    {"txtLeft", &J::CropLeft, "Label11", "Frame1"},
    {"txtRight", &J::CropRight, "Label12", "Frame1"},
    {"txtBottom", &J::CropBottom, "Label14", "Frame1"},
    {"txtStartOffset", &J::StartOffset, "Label15"},
    {"txtStopOffset", &J::StopOffset, "Label16"},
    {"txtARInput", &J::ARInput, "Label18", "Frame3"},
    {"txtAROutput", &J::AROutput, "Label17", "Frame3"},
};

} // namespace

std::span<const JobTextField> JobTextFields() {
    return kFields;
}

// The reference points into the static table, so it stays valid for the whole run. Case counts in
// the match: "txtmpasourcePath" is found, "txtMpaSourcePath" is not.
const JobTextField& JobTextFieldOf(std::string_view control) {
    const auto found =
        std::find_if(std::begin(kFields), std::end(kFields),
                     [control](const auto& field) { return field.control == control; });
    if (found == std::end(kFields))
        throw std::invalid_argument("no text field of the job is held by " + std::string(control));
    return *found;
}

// The "&" that marks a caption's access key is no part of what it reads.
std::string ShownCaption(std::string_view control) {
    std::string caption;
    for (const char c :
         std::string_view(MainFormDesign()[static_cast<size_t>(MainFormPosition(control))].caption))
        if (c != '&')
            caption += c;
    const size_t first = caption.find_first_not_of(' ');
    // Without this return, a caption that is empty or all blanks would pass npos to substr, which
    // throws std::out_of_range.
    if (first == std::string::npos)
        return {};
    // "&Bottom " has become "Bottom " here: first is 0 and the last non-blank is 5, so 6
    // characters remain.
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

std::string FieldLabel(const JobTextField& field) {
    const std::string label = ShownCaption(field.label);
    // The frame comes from the field's row, not from the control's container: Label15 sits in
    // Frame2, yet its row names no frame and the result is plain "Start Offset".
    return field.frame == nullptr ? label : ShownCaption(field.frame) + ' ' + label;
}

} // namespace kestrova::form
