// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/design_layout.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace kestrova::form {
namespace {

// A null container and an empty one both read as "", so controls directly in the client area match
// each other by text, whichever way their design leaves the container out.
std::string_view ContainerName(const ControlDesign& control) {
    return control.container != nullptr ? control.container : "";
}

} // namespace

int RowRoom(std::span<const ControlDesign> window, int position) {
    const ControlDesign& control = window[static_cast<size_t>(position)];
    const ControlDesign* container = ContainerOf(window, control);
    int right = container != nullptr ? container->width : std::numeric_limits<int>::max();
    for (const ControlDesign& other : window) {
        // The comparisons are strict: a control never limits itself, and boxes that only touch
        // share no row. One with top 240 and height 285 ends at 525, so a neighbour whose top is
        // 525 does not count.
        const bool sameRow = ContainerName(other) == ContainerName(control) &&
                             other.kind != Design::FileDialog && other.left > control.left &&
                             other.top < control.top + control.height &&
                             control.top < other.top + other.height;
        if (sameRow)
            right = std::min(right, other.left);
    }
    // The maximum means no limit and is passed on whole, so that ControlWidth's minimum keeps the
    // designed width.
    return right == std::numeric_limits<int>::max() ? right : right - control.left;
}

int ControlWidth(std::span<const ControlDesign> window, int position) {
    const ControlDesign& control = window[static_cast<size_t>(position)];
    if (control.kind != Design::OptionButton)
        return control.width;
    return std::min(control.width, RowRoom(window, position));
}

} // namespace kestrova::form
