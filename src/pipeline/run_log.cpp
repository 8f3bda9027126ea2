// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/run_log.h"

#include "platform/file_system.h"

#include <utility>

namespace kestrova {

void RunLog::Begin(std::string path) {
    file_.reset();
    path_ = std::move(path);
    lineOpen_ = false;
}

bool RunLog::Open() {
    if (!file_ && !path_.empty())
        file_.reset(platform::OpenFile(std::exchange(path_, {}), "wb").file);
    return file_ != nullptr;
}

void RunLog::Write(std::string_view bytes) {
    if (bytes.empty() || !Open())
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    std::fflush(file_.get());
    lineOpen_ = bytes.back() != '\n';
}

void RunLog::Output(std::string_view bytes) {
    Write(bytes);
}

// In the system's text, as the tools write theirs; a line that the code page cannot carry
// stays in UTF-8 rather than be lost.
void RunLog::Line(const std::string& text) {
    const std::string line = "Kestrova: " + text;
    Write((lineOpen_ ? "\r\n" : "") + platform::ToSystemText(line).value_or(line) + "\r\n");
}

} // namespace kestrova
