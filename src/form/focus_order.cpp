#include "form/focus_order.h"

#include <algorithm>

namespace kestrova::form {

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

} // namespace kestrova::form
