#pragma once

#include "form/main_form_design.h"

#include <span>
#include <string>
#include <vector>
#include <windows.h>

// What Kestrova's two windows share in making their controls from a design table.
namespace kestrova::ui::win32 {

// The command identifier of the control at position in its window's table.
[[nodiscard]] constexpr int ControlId(int position) {
    return 100 + position;
}

// The dots per inch that the window's drawing uses: the system's, which the program declares
// it follows.
[[nodiscard]] int DpiOf(HWND window);

// The control's box in pixels at dpi in the client area of its window. Frames hold their
// controls only in the design: the controls are children of the window itself (a group box
// passes neither their commands nor their colour requests on), so the places of the frames
// around a control add up to its place.
[[nodiscard]] RECT PlaceInWindow(std::span<const form::ControlDesign> window,
                                 const form::ControlDesign& control, int dpi);

// The table's controls in the order to create them, the file dialog left out: that is the
// window's z-order, in which the controls draw, each over those before it where their boxes
// overlap, and which Tab follows through the controls that take the focus. That is the focus
// order, with each label moved up to just after its frame: frames come before what they hold
// (a group box draws its window's ground over its whole box), and labels before the controls
// their boxes reach into (a label's box reaches a pixel into the text box below it).
[[nodiscard]] std::vector<const form::ControlDesign*>
InCreationOrder(std::span<const form::ControlDesign> window);

// Creates the control as a child of parent, at place, with the identifier id: the Win32
// class and styles for its kind, the extra styles given, and the system's dialog font.
// Frames and labels join no focus order; option buttons take WS_GROUP only from extraStyle.
HWND CreateControl(HWND parent, const form::ControlDesign& design, const RECT& place, int id,
                   DWORD extraStyle = 0);

// Sets the window's size so that its client area is that many twips at dpi.
void SetClientSize(HWND window, int widthTwips, int heightTwips, int dpi);

// For WM_ACTIVATE: a window that is not a dialog keeps its focused control across
// activations only when it remembers it. Remembers it in focus when the window goes
// inactive and gives it the focus back when the window is activated again.
void KeepFocus(HWND window, WPARAM activation, HWND& focus);

// A window's text, and a new one.
[[nodiscard]] std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);

} // namespace kestrova::ui::win32
