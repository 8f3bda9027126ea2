// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"

#include <span>
#include <windows.h>

// Where a design's twips land on the screen.
namespace kestrova::ui::win32 {

// The dots per inch that the window's drawing uses: the system's, which the program declares
// it follows.
[[nodiscard]] int DpiOf(HWND window);

// The control's box in pixels at dpi in the client area of its window, as wide as the form
// lets it be (ControlWidth), control being one of window's rows. Frames hold their
// controls only in the design: the controls are children of the window itself (a group box
// passes neither their commands nor their colour requests on), so the places of the frames
// around a control add up to its place.
[[nodiscard]] RECT PlaceInWindow(std::span<const form::ControlDesign> window,
                                 const form::ControlDesign& control, int dpi);

// Sets the window's size so that its client area is that many twips at dpi.
void SetClientSize(HWND window, int widthTwips, int heightTwips, int dpi);

} // namespace kestrova::ui::win32
