// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/command_line_split.h"

namespace kestrova::platform {
namespace {

// Splits a command line from left to right into its program and arguments. Both public functions
// go through Split, which reads the program, then skips blanks and reads one argument at a time;
// each reader returns the position where the next goes on. They differ only in keepBrackets, which
// has BracketedArgumentEnd try each argument before ReadArgument does.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads the program token from the start of cmdline; returns where the arguments begin.
size_t ReadProgram(const std::string& cmdline, std::string& program) {
    if (!cmdline.empty() && cmdline[0] == '"') {
        const size_t close = cmdline.find('"', 1);
        if (close == std::string::npos) {
            program = cmdline.substr(1);
            return cmdline.size();
        }
        program = cmdline.substr(1, close - 1);
        // The arguments begin right behind the closing quote, even without a blank: "a b"c gives
        // the program a b and the argument c.
        return close + 1;
    }
    size_t end = 0;
    while (end < cmdline.size() && !IsBlank(cmdline[end]))
        ++end;
    program = cmdline.substr(0, end);
    return end;
}

// Reads one argument starting at position at (not a blank); returns where it ended.
size_t ReadArgument(const std::string& cmdline, size_t at, std::string& argument) {
    bool quoted = false;
    while (at < cmdline.size()) {
        size_t backslashes = 0;
        while (at < cmdline.size() && cmdline[at] == '\\')
            ++backslashes, ++at;
        // Only a quote makes the backslashes before it special. Three and a quote give one
        // backslash and a literal quote; two give one backslash, and the quote keeps its own
        // meaning.
        if (at < cmdline.size() && cmdline[at] == '"') {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (quoted && at + 1 < cmdline.size() && cmdline[at + 1] == '"') {
                argument += '"';
                // Passes the first quote of the pair; the step below passes the second, and the
                // quoted part stays open.
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
            continue;
        }
        argument.append(backslashes, '\\');
        if (at == cmdline.size() || (!quoted && IsBlank(cmdline[at])))
            break;
        argument += cmdline[at++];
    }
    return at;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the -NAME=[VALUE] argument that starts at position at ends (just after its "]"), or
// npos when the argument has another form.
size_t BracketedArgumentEnd(const std::string& cmdline, size_t at) {
    if (cmdline[at] != '-')
        return std::string::npos;
    size_t name = at + 1;
    while (name < cmdline.size() && IsLetter(cmdline[name]))
        ++name;
    if (name == at + 1 || cmdline.compare(name, 2, "=[") != 0)
        return std::string::npos;
    // In -A=[x]y z] the first bracket is followed by y and so belongs to the value; the argument
    // ends after the last one.
    for (size_t close = cmdline.find(']', name + 2); close != std::string::npos;
         close = cmdline.find(']', close + 1))
        if (close + 1 == cmdline.size() || IsBlank(cmdline[close + 1]))
            return close + 1;
    return std::string::npos;
}

SplitCommandLine Split(const std::string& cmdline, bool keepBrackets) {
    SplitCommandLine split;
    size_t at = ReadProgram(cmdline, split.program);
    for (;;) {
        while (at < cmdline.size() && IsBlank(cmdline[at]))
            ++at;
        if (at == cmdline.size())
            break;
        const size_t bracketedEnd =
            keepBrackets ? BracketedArgumentEnd(cmdline, at) : std::string::npos;
        if (bracketedEnd != std::string::npos) {
            split.arguments.push_back(cmdline.substr(at, bracketedEnd - at));
            at = bracketedEnd;
        } else {
            // The argument is added before it is read, so "" still yields an empty one.
            at = ReadArgument(cmdline, at, split.arguments.emplace_back());
        }
    }
    return split;
}

} // namespace

SplitCommandLine SplitWindowsCommandLine(const std::string& cmdline) {
    return Split(cmdline, false);
}

SplitCommandLine SplitCommandLineKeepingBrackets(const std::string& cmdline) {
    return Split(cmdline, true);
}

} // namespace kestrova::platform
