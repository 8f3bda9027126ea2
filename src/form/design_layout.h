// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"

#include <span>

namespace kestrova::form {

// The twips from the control's left edge to where the next control of its row begins: the
// nearest control to its right in the same container whose box shares some of its height,
// or else the container's right edge (the client area has none).
[[nodiscard]] int RowRoom(std::span<const ControlDesign> window, int position);

// The width, in twips, of the control's area: its design's, except that an option button's
// ends where the next control of its row begins, so that its circle and its caption select it
// and nothing else. Where a caption needs more room than designed, a view may widen a check
// box or an option button up to its RowRoom.
[[nodiscard]] int ControlWidth(std::span<const ControlDesign> window, int position);

} // namespace kestrova::form
