// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

// Kestrova.log in the work folder: what the tools of a run wrote, as they wrote it, with
// Kestrova's own lines about them, so that a user who started Kestrova from the desktop menu,
// without a terminal, can read why a tool failed. Each run that starts a tool begins it anew;
// it is written as the tools write, so that it can be read while they run. A log that cannot
// be written costs only the log: the run does not depend on it.
class RunLog {
public:
    static constexpr const char* kFileName = "Kestrova.log";

    // From the first write on, the log is the file at path, made empty then.
    void Begin(std::string path);
    // Bytes of a tool's output, unchanged.
    void Output(std::string_view bytes);
    // One of Kestrova's own lines, "Kestrova: " and text, on a line of its own.
    void Line(const std::string& text);

private:
    bool Open();
    void Write(std::string_view bytes);

    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    bool lineOpen_ = false; // the last byte written ends no line
};

} // namespace kestrova
