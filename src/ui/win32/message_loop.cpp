#include "ui/win32/message_loop.h"

#include <chrono>
#include <cwchar>

namespace kestrova::ui::win32 {
namespace {

bool TakesDialogKeys(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wcsncmp(name, kClassPrefix, std::size(kClassPrefix) - 1) == 0;
}

} // namespace

void Deliver(MSG& message) {
    HWND root = message.hwnd != nullptr ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && TakesDialogKeys(root) && ::IsDialogMessageW(root, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

void HandleWaitingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Deliver(message);
}

void HandleMessagesFor(int32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        HandleWaitingMessages();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
}

int RunMessageLoop(HWND window) {
    MSG message;
    while (::IsWindow(window) && ::GetMessageW(&message, nullptr, 0, 0) > 0)
        Deliver(message);
    return 0;
}

} // namespace kestrova::ui::win32
