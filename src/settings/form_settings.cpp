// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/form_settings.h"

#include "settings/ini_file.h"
#include "support/control_array.h"
#include "support/error_info.h"
#include "support/number_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

namespace IniFile {
namespace {

std::string KeyOf(const ControlInfo& control) {
    if (Utilities::IsControlArray(control.index))
        return control.name + std::to_string(*control.index);
    return control.name;
}

// A check box takes the leading number of the text, rounded with halves to the even
// neighbour (the default rounding mode), as a 16-bit value, and only 0, 1 or 2 of those.
CheckValue CheckStateFromText(const std::string& text) {
    const double rounded = std::nearbyint(LeadingNumber(text));
    if (rounded < std::numeric_limits<int16_t>::min() ||
        rounded > std::numeric_limits<int16_t>::max())
        throw failures::Overflow();
    if (rounded != 0 && rounded != 1 && rounded != 2)
        throw failures::InvalidPropertyValue();
    return static_cast<CheckValue>(rounded);
}

// The failure with the key whose value was refused, so that the user can find it.
Failure Named(const Failure& failure, const std::string& key) {
    ErrorInfo info = failure.Info();
    info.description += ": " + key;
    return Failure(std::move(info));
}

std::string TextToStore(const FormWindow& window, int position, ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox:
        return window.Text(position);
    case ControlKind::CheckBox:
        return std::to_string(window.CheckState(position));
    case ControlKind::OptionButton:
        return window.IsSelected(position) ? "1" : "0";
    case ControlKind::Other:
        break;
    }
    return {};
}

} // namespace

void LoadFormSettings(FormWindow& window, const std::string& fileName) {
    const std::optional<std::string> text = ReadText(FileToRead(fileName));
    const std::string section = window.Name();
    const std::vector<ControlInfo> controls = window.Controls();
    std::optional<Failure> refused;
    for (int position = 0; position < static_cast<int>(controls.size()); ++position) {
        const ControlInfo& control = controls[static_cast<size_t>(position)];
        if (control.kind == ControlKind::Other)
            continue;
        const std::string key = KeyOf(control);
        std::string value;
        bool notFound = true;
        if (!FindValue(text, section, key, value, notFound))
            continue;
        try {
            switch (control.kind) {
            case ControlKind::TextBox:
                window.SetText(position, value);
                break;
            case ControlKind::CheckBox:
                window.SetCheckState(position, CheckStateFromText(value));
                break;
            case ControlKind::OptionButton:
                window.SetSelected(position, LeadingNumber(value) != 0);
                break;
            case ControlKind::Other:
                break;
            }
        } catch (const Failure& failure) {
            // A damaged value costs only its own control: had the walk ended here, the
            // controls after it would be stored empty over their values at the next store.
            if (!refused)
                refused = Named(failure, key);
        }
    }
    if (refused)
        throw *refused;
}

void SaveFormSettings(FormWindow& window, const std::string& fileName) {
    const SettingsFile file = FileToWrite(fileName);
    const std::string section = window.Name();
    const std::vector<ControlInfo> controls = window.Controls();
    for (int position = 0; position < static_cast<int>(controls.size()); ++position) {
        const ControlInfo& control = controls[static_cast<size_t>(position)];
        if (control.kind == ControlKind::Other)
            continue;
        WriteValue(section, KeyOf(control), TextToStore(window, position, control.kind), file);
    }
}

} // namespace IniFile
} // namespace kestrova
