// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/check_value.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

enum class ControlKind { TextBox, CheckBox, OptionButton, Other };

// One control of a window, as the settings walk sees it.
struct ControlInfo {
    ControlKind kind = ControlKind::Other;
    std::string name;
    std::optional<int> index; // set for members of a control array
};

// A window whose text boxes, check boxes and option buttons can be stored and restored by
// name, without knowing the toolkit behind it. Positions count the window's controls in the
// window's own order, frames and labels included, and after them any value the window keeps
// beside its controls, stored as a text box's text is.
class FormWindow {
public:
    virtual ~FormWindow() = default;

    virtual std::string Name() const = 0;
    virtual std::vector<ControlInfo> Controls() const = 0;

    virtual std::string Text(int position) const = 0;
    virtual void SetText(int position, const std::string& text) = 0;

    virtual CheckValue CheckState(int position) const = 0;
    // Only 0, 1 or 2 arrive here (IsCheckValue); the walk refuses other values before.
    virtual void SetCheckState(int position, CheckValue state) = 0;

    virtual bool IsSelected(int position) const = 0;
    // Selecting a button raises its click, as a user's click would.
    virtual void SetSelected(int position, bool selected) = 0;
};

} // namespace kestrova
