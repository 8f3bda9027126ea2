// SPDX-License-Identifier: GPL-2.0-or-later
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

// One wait for a wake that nothing follows, since under Wine each look at the queue is a call
// to its server. A queue that holds messages ends the wait at once, so they are handled first;
// after a signalled handle, those that came with it.
bool HandleMessagesUntil(const std::vector<HANDLE>& handles,
                         platform::WaitClock::time_point until) {
    const auto count = static_cast<DWORD>(handles.size());
    for (;;) {
        const auto timeout = static_cast<DWORD>(platform::MillisecondsUntil(until, INFINITE - 1));
        const DWORD answer = ::MsgWaitForMultipleObjectsEx(count, handles.data(), timeout,
                                                           QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (answer == WAIT_OBJECT_0 + count) {
            HandleWaitingMessages();
            continue;
        }
        if (answer != WAIT_TIMEOUT) {
            HandleWaitingMessages();
            return true;
        }
        if (platform::WaitClock::now() >= until)
            return false;
    }
}

int RunMessageLoop(HWND window) {
    MSG message;
    while (::IsWindow(window) && ::GetMessageW(&message, nullptr, 0, 0) > 0)
        Deliver(message);
    return 0;
}

} // namespace kestrova::ui::win32
