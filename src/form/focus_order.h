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

} // namespace kestrova::form
