// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kestrova::platform {

// A command line taken apart the way a Windows program takes its own apart.
struct SplitCommandLine {
    std::string program;
    std::vector<std::string> arguments;
};

// The program is the first token: the text inside an opening pair of double quotes (taken
// as it stands, backslashes included), or the text up to the first blank or tab. What
// follows is split by the Microsoft C runtime's rules: blanks and tabs separate arguments
// outside quotes; a double quote opens or closes a quoted part and is dropped; 2n
// backslashes before a double quote give n backslashes and leave the quote its meaning,
// 2n+1 give n backslashes and a literal quote; "" inside a quoted part gives a literal
// quote; every other backslash is literal.
[[nodiscard]] SplitCommandLine SplitWindowsCommandLine(const std::string& cmdline);

// As SplitWindowsCommandLine, except for an argument of the form -NAME=[VALUE], NAME made of
// letters: it runs to the first "]" that a blank, a tab or the end of the line follows, and
// comes out as it stands, brackets, blanks, tabs, quotes and backslashes included. A "[" that
// no such "]" closes has no meaning of its own. This is how the indexer reads its own command
// line, for a platform where programs receive a list of arguments instead of a line.
[[nodiscard]] SplitCommandLine SplitCommandLineKeepingBrackets(const std::string& cmdline);

} // namespace kestrova::platform
