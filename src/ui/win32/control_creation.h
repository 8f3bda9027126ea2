// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"

#include <span>
#include <vector>
#include <windows.h>

// What Kestrova's two windows share in making their controls from a design table.
namespace kestrova::ui::win32 {

// The command identifier of the control at position in its window's table.
[[nodiscard]] constexpr int ControlId(int position) {
    return 100 + position;
}

// The table's controls in the order to create them, the file dialog left out: that is the
// window's z-order, in which the controls draw, each over those before it where their boxes
// overlap, which Tab follows through the controls that take the focus, and in which a label's
// access key gives the focus to the next control. That is the tab order, in which frames come
// before what they hold (a group box draws its window's ground over its whole box) and each
// label just before its control, which is also the one its box reaches a pixel into.
[[nodiscard]] std::vector<const form::ControlDesign*>
InCreationOrder(std::span<const form::ControlDesign> window);

// Creates the control as a child of parent, at place, with the identifier id: the Win32
// class and styles for its kind, the extra styles given, and the system's dialog font.
// Frames and labels join no focus order; option buttons take WS_GROUP only from extraStyle.
HWND CreateControl(HWND parent, const form::ControlDesign& design, const RECT& place, int id,
                   DWORD extraStyle = 0);

} // namespace kestrova::ui::win32
