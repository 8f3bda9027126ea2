#include "ui/win32/message_loop.h"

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

void HandleMessagesUntil(const std::vector<HANDLE>& handles,
                         platform::WaitClock::time_point until) {
    const auto count = static_cast<DWORD>(handles.size());
    for (;;) {
        HandleWaitingMessages();
        const auto timeout = static_cast<DWORD>(platform::MillisecondsUntil(until, INFINITE - 1));
        const DWORD answer = ::MsgWaitForMultipleObjectsEx(count, handles.data(), timeout,
                                                           QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (answer == WAIT_OBJECT_0 + count)
            continue; // a message
        if (answer != WAIT_TIMEOUT || platform::WaitClock::now() >= until)
            return;
    }
}

int RunMessageLoop(HWND window) {
    MSG message;
    while (::IsWindow(window) && ::GetMessageW(&message, nullptr, 0, 0) > 0)
        Deliver(message);
    return 0;
}

} // namespace kestrova::ui::win32
