// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/report_error.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova::testing {

// An error box that answers from a script and remembers what it was shown. When the script
// runs out it answers Abort; the answer kFailInBox makes the box itself fail.
class ScriptedBox {
public:
    static constexpr int32_t kFailInBox = 0;

    explicit ScriptedBox(std::deque<int32_t> answers = {})
        : answers_(std::move(answers)),
          installed_([this](const AutoErrorHandler::BoxRequest& request) {
              shown_.push_back(request);
              if (answers_.empty())
                  return static_cast<int32_t>(AutoErrorHandler::Abort);
              const int32_t answer = answers_.front();
              answers_.pop_front();
              if (answer == kFailInBox)
                  throw Failure(9, "Subscript out of range");
              return answer;
          }) {}

    void Answer(std::deque<int32_t> answers) { answers_ = std::move(answers); }
    const std::vector<AutoErrorHandler::BoxRequest>& Shown() const { return shown_; }

private:
    std::deque<int32_t> answers_;
    std::vector<AutoErrorHandler::BoxRequest> shown_;
    AutoErrorHandler::ScopedMessageBox installed_;
};

} // namespace kestrova::testing
