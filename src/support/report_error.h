// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/error_info.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kestrova::AutoErrorHandler {

// The user's answers, with the values the error box returns for them.
enum Answer : int32_t { Abort = 3, Retry = 4, Ignore = 5 };

struct BoxRequest {
    std::string text;
    std::string title;
    std::string helpFile;
    int32_t helpContext = 0;
};

// Shows the box and waits for an answer (3, 4 or 5). May raise a Failure of its own.
using ErrorBox = std::function<int32_t(const BoxRequest&)>;

// Installs the box that ReportError shows and returns the one it replaces. Without an
// installed box the message goes to standard error and the answer is Abort.
ErrorBox InstallMessageBox(ErrorBox box);

// Keeps a box installed for the life of a scope (the window, a test).
class ScopedMessageBox {
public:
    explicit ScopedMessageBox(ErrorBox box) : previous_(InstallMessageBox(std::move(box))) {}
    ~ScopedMessageBox() { InstallMessageBox(std::move(previous_)); }
    ScopedMessageBox(const ScopedMessageBox&) = delete;
    ScopedMessageBox& operator=(const ScopedMessageBox&) = delete;

private:
    ErrorBox previous_;
};

inline constexpr const char* kBoxTitle = "What do you want to do?";

// The two-line message: what failed, then where.
[[nodiscard]] std::string ComposeMessage(const std::string& module, const std::string& procedure,
                                         const ErrorInfo& error, int32_t line);

// Tells the user about a failure at line of procedure in module; returns the answer.
int32_t ReportError(const std::string& module, const std::string& procedure, const ErrorInfo& error,
                    int32_t line);

} // namespace kestrova::AutoErrorHandler
