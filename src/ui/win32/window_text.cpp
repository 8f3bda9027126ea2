#include "ui/win32/window_text.h"

#include "platform/win32/wide_text.h"

namespace kestrova::ui::win32 {

using platform::win32::Utf8;
using platform::win32::Wide;

std::string TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void SetTextOf(HWND window, const std::string& text) {
    ::SetWindowTextW(window, Wide(text).c_str());
}

} // namespace kestrova::ui::win32
