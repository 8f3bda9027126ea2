// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/job_list_state.h"

#include <charconv>

namespace kestrova {
namespace {

// Reads the state and error text of the first job from the compressor's job list. The list is
// walked line by line up to the first end-of-job mark, so later jobs have no influence. An error
// text is taken out of its quotes, and its escapes are turned back into characters with the help
// of the hexadecimal digit values, where -1 marks a character that is no digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text between the quotes, with the compressor's backslash escapes undone.
std::string Unquoted(std::string_view quoted) {
    std::string text;
    const size_t open = quoted.find('"');
    if (open == std::string_view::npos)
        return text;
    // An escaped quote does not end the text, since the escape branch steps past it. Without a
    // closing quote the text runs to the end of the line.
    for (size_t i = open + 1; i < quoted.size() && quoted[i] != '"'; ++i) {
        // A backslash that is the last character has nothing to escape and is kept as it is.
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            text += quoted[i];
            continue;
        }
        const char escaped = quoted[++i];
        if (escaped == 'n')
            text += '\n';
        else if (escaped == 't')
            text += '\t';
        else if (escaped == 'r')
            text += '\r';
        else if (escaped == 'x' && i + 2 < quoted.size() && HexDigit(quoted[i + 1]) >= 0 &&
                 HexDigit(quoted[i + 2]) >= 0) {
            // "\x41" gives 4 * 16 + 1 = 65, the letter A. With fewer than two hexadecimal digits
            // after it, the x is kept as an ordinary character.
            text += static_cast<char>(HexDigit(quoted[i + 1]) * 16 + HexDigit(quoted[i + 2]));
            i += 2;
        } else
            text += escaped;
    }
    return text;
}

} // namespace

JobListState ReadJobListState(std::string_view jobList) {
    constexpr std::string_view kState = "// $state ";
    constexpr std::string_view kError = "// $error ";
    constexpr std::string_view kEndJob = "// $endjob";
    JobListState job;
    size_t at = 0;
    while (at < jobList.size()) {
        const size_t end = std::min(jobList.find('\n', at), jobList.size());
        std::string_view line = jobList.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, kEndJob.size()) == kEndJob)
            break;
        // The first state that can be read stands; one that is not a number leaves the field
        // empty, so a later line may still fill it.
        if (line.substr(0, kState.size()) == kState && !job.state) {
            int state = 0;
            const std::string_view value = line.substr(kState.size());
            const auto [ptr, error] =
                std::from_chars(value.data(), value.data() + value.size(), state);
            if (error == std::errc())
                job.state = state;
        } else if (line.substr(0, kError.size()) == kError) {
            // Unlike the state, a later error line replaces an earlier one.
            job.error = Unquoted(line.substr(kError.size()));
        }
    }
    return job;
}

} // namespace kestrova
