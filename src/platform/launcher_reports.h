// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What Kestrova's launcher for Windows programs under Wine (src/wine_launcher) tells Kestrova
// beside the program's output: one line on its standard error for each message box that the
// program shows, the prefix then the box's text, UTF-8, with "\" written "\\" and a line break
// "\n" or "\r"; the line ends as Windows' C runtime ends lines, in CR LF. Every other line
// there is Wine's or the launcher's own message. Standing alone, so that the launcher, which
// is built apart, includes it too.
namespace kestrova::launcher {

inline constexpr std::string_view kMessagePrefix = "kestrova_wine_launcher: message: ";

inline std::string MessageReport(std::string_view text) {
    std::string line(kMessagePrefix);
    for (const char c : text) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line + '\n';
}

// The box's text when line (without its LF) is a message report.
inline std::optional<std::string> MessageOfReport(std::string_view line) {
    if (line.substr(0, kMessagePrefix.size()) != kMessagePrefix)
        return std::nullopt;
    line.remove_prefix(kMessagePrefix.size());
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char escaped = line[++i];
        text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
    }
    return text;
}

} // namespace kestrova::launcher
