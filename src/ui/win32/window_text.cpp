// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/window_text.h"

#include "platform/win32/wide_text.h"

#include <algorithm>

namespace kestrova::ui::win32 {

using platform::win32::Utf8;
using platform::win32::Wide;

// One message for a text of the usual length; the length is asked only for a longer one.
std::string TextOf(HWND window) {
    std::wstring text(256, L'\0');
    for (;;) {
        const auto copied = static_cast<size_t>(
            ::GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return Utf8(text);
        }
        text.assign(
            std::max(static_cast<size_t>(::GetWindowTextLengthW(window)) + 2, text.size() * 2),
            L'\0');
    }
}

void SetTextOf(HWND window, const std::string& text) {
    ::SetWindowTextW(window, Wide(text).c_str());
}

} // namespace kestrova::ui::win32
