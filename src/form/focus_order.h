// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"

#include <span>
#include <vector>

namespace kestrova::form {

// True for the kinds of control that take the keyboard focus; frames, labels, the file
// dialog and a picture area never do.
[[nodiscard]] bool TakesFocus(Design kind);

// The positions of the window's controls in the order of their tab values, frames and labels
// included, the file dialog left out.
[[nodiscard]] std::vector<int> TabOrder(std::span<const ControlDesign> window);

// The positions of the window's controls that take the focus, in the focus order; the first
// has the focus when the window opens.
[[nodiscard]] std::vector<int> FocusOrder(std::span<const ControlDesign> window);

// The control that a label's access key (its "&" letter) gives the focus: the first after it
// in the tab order that takes the focus; where that is an option button, the focus goes to
// its group as Tab gives it, to the selected button. -1 when none follows.
[[nodiscard]] int AccessKeyTarget(std::span<const ControlDesign> window, int label);

} // namespace kestrova::form
