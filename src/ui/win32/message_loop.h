// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/wait.h"

#include <vector>
#include <windows.h>

// The program's message loop, and the pumps that the window runs while a tool runs.
namespace kestrova::ui::win32 {

// The class names of Kestrova's own windows begin with this; their keys move the focus as in
// a dialog (Tab, the arrow keys in an option group, Escape for the picker's cancel button).
inline constexpr wchar_t kClassPrefix[] = L"Kestrova";

// Handles one message as Kestrova's windows expect: the dialog keys first, then the message.
void Deliver(MSG& message);

// Handles every message that waits for the thread's windows, then returns.
void HandleWaitingMessages();

// Handles the thread's messages, those waiting and those that arrive, until one of handles
// is signalled or the time has come; the thread sleeps in one wait while nothing happens.
// False when it ended at its time with no handle signalled.
bool HandleMessagesUntil(const std::vector<HANDLE>& handles, platform::WaitClock::time_point until);

// Handles messages until window is gone. The program's exit code.
int RunMessageLoop(HWND window);

} // namespace kestrova::ui::win32
