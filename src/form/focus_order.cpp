// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/focus_order.h"

#include <algorithm>
#include <iterator>

namespace kestrova::form {

// Kinds not listed here count as taking the focus, so a new kind that cannot take it needs its own
// case. FocusOrder and AccessKeyTarget both rely on this answer.
bool TakesFocus(Design kind) {
    switch (kind) {
    case Design::Frame:
    case Design::Label:
    case Design::CentredLabel:
    case Design::FileDialog:
    case Design::PictureArea:
        return false;
    default:
        return true;
    }
}

std::vector<int> TabOrder(std::span<const ControlDesign> window) {
    std::vector<int> order;
    for (size_t position = 0; position < window.size(); ++position)
        if (window[position].kind != Design::FileDialog)
            order.push_back(static_cast<int>(position));
    // Positions are sorted, not the controls: tab values 2, 0, 1 give the order 1, 2, 0. The sort
    // is stable, so controls with equal tab values stay in design order.
    std::stable_sort(order.begin(), order.end(), [window](int a, int b) {
        return window[static_cast<size_t>(a)].tab < window[static_cast<size_t>(b)].tab;
    });
    return order;
}

std::vector<int> FocusOrder(std::span<const ControlDesign> window) {
    std::vector<int> order = TabOrder(window);
    std::erase_if(order, [window](int position) {
        return !TakesFocus(window[static_cast<size_t>(position)].kind);
    });
    return order;
}

int AccessKeyTarget(std::span<const ControlDesign> window, int label) {
    const std::vector<int> order = TabOrder(window);
    // The label is given by its position in the window, not by its tab value.
    auto at = std::find(order.begin(), order.end(), label);
    if (at == order.end())
        return -1;
    // The search begins behind the label and does not wrap round to the start of the order.
    const auto target = std::find_if(std::next(at), order.end(), [window](int position) {
        return TakesFocus(window[static_cast<size_t>(position)].kind);
    });
    return target == order.end() ? -1 : *target;
}

} // namespace kestrova::form
