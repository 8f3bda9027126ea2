// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/report_error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <windows.h>

namespace kestrova::ui::win32 {

// What the box's Help button does with the failure's help file and help context.
using HelpAction = std::function<void(const std::string& helpFile, int32_t helpContext)>;

// While it lives, watches this thread's windows being created until the next dialog box
// comes (the error box about to be shown) and takes over its messages before it has any:
// Help (the button or F1) runs help once and leaves the box open, and Escape and the close
// box answer nothing. Windows' box already stays open on Escape and its close box, and sends
// its Help to the owner; Wine's closes on both, answering with Cancel, and its Help button
// does nothing: the watch makes both the same. Watches made while one lives (a box shown
// from inside a box) take the next box each, and the outer one is watched again after.
class ErrorBoxWatch {
public:
    // centreOn: the window whose middle the box takes, nullptr for the screen's.
    ErrorBoxWatch(const AutoErrorHandler::BoxRequest& request, const HelpAction& help,
                  HWND centreOn);
    ~ErrorBoxWatch();
    ErrorBoxWatch(const ErrorBoxWatch&) = delete;
    ErrorBoxWatch& operator=(const ErrorBoxWatch&) = delete;

    // The box while it is being made and shown.
    struct OpenBox {
        const AutoErrorHandler::BoxRequest& request;
        const HelpAction& help;
        HWND centreOn;
        HHOOK hook = nullptr; // until the box's window has been created
    };

private:
    OpenBox box_;
    OpenBox* outer_;
};

} // namespace kestrova::ui::win32
