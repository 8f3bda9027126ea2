// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/command_line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::platform {
namespace {

// Checks how the text of a command line is split into a program and its arguments, without
// starting anything. SplitWindowsCommandLine follows the Windows quoting rules, and
// SplitCommandLineKeepingBrackets adds one exception, a complete -NAME=[VALUE] form that stays
// whole with its blanks. Both are run over the same table of Windows cases, so a row added there
// binds both of them.
struct Case {
    const char* name;
    std::string cmdline;
    std::string program;
    std::vector<std::string> arguments;
};

// In the program name backslashes are plain characters and a quote only opens or closes. In
// arguments, backslashes matter only before a quote: each pair gives one, and an odd one left over
// makes the quote literal. So a\\\"b becomes a\"b, one backslash from the pair and then the quote
// itself. For the same reason "C:\OUT\" does not end at its second quote and takes in the options
// after it. A doubled quote gives one quote inside quotes and nothing outside them.
const std::vector<Case> kWindowsCases = {
    {"quoted program with blanks",
     R"("/opt/my tools/java" -jar "/opt/px/ProjectX.jar")",
     "/opt/my tools/java",
     {"-jar", "/opt/px/ProjectX.jar"}},
    {"bare program", "sleep 5", "sleep", {"5"}},
    {"backslashes in the program stay", R"("C:\Tools\Dub\" /x)", R"(C:\Tools\Dub\)", {"/x"}},
    {"program alone", R"("/opt/dg/DGIndex.exe")", "/opt/dg/DGIndex.exe", {}},
    {"unclosed program quote", R"("/opt/dg/DG Index)", "/opt/dg/DG Index", {}},
    {"empty line", "", "", {}},
    {"value holding one quote",
     R"(p -out "/home/u/out/My"Movie" -name X)",
     "p",
     {"-out", "/home/u/out/MyMovie -name X"}},
    {"trailing backslash before the closing quote",
     R"(p -out "C:\OUT\" -name X)",
     "p",
     {"-out", R"(C:\OUT" -name X)"}},
    {"doubled trailing backslash",
     R"(p -out "C:\OUT\\" -name X)",
     "p",
     {"-out", R"(C:\OUT\)", "-name", "X"}},
    {"three backslashes and a quote", R"(p a\\\"b)", "p", {R"(a\"b)"}},
    {"backslashes not before a quote", R"(p C:\a\\b\)", "p", {R"(C:\a\\b\)"}},
    {"doubled quote inside quotes", R"(p "say ""hi"" now")", "p", {R"(say "hi" now)"}},
    {"doubled quote outside quotes", R"(p a""b)", "p", {"ab"}},
    {"empty quoted argument", R"(p "" x)", "p", {"", "x"}},
    {"two blanks", R"(p -demux  "/dvd/VTS_01_1.VOB")", "p", {"-demux", "/dvd/VTS_01_1.VOB"}},
    {"a tab", "p a\tb", "p", {"a", "b"}},
    {"a trailing blank", "p -demux ", "p", {"-demux"}},
    {"quote opens in the middle", R"(p -IF="a b"c)", "p", {"-IF=a bc"}},
    {"the indexer's bracket arguments",
     R"("/opt/dg/DGIndex.exe" -IF=[/home/u/out/Movie/ProjectXOut.mpv] -OM=0 )"
     R"(-OF=[/home/u/out/Movie/DGIndexOut] -EXIT -HIDE)",
     "/opt/dg/DGIndex.exe",
     {"-IF=[/home/u/out/Movie/ProjectXOut.mpv]", "-OM=0", "-OF=[/home/u/out/Movie/DGIndexOut]",
      "-EXIT", "-HIDE"}},
    {"a shell command stays one argument",
     R"(p -out "/o/$(touch pwned); x")",
     "p",
     {"-out", "/o/$(touch pwned); x"}},
};

TEST(SplitWindowsCommandLine, SplitsLikeAWindowsProgram) {
    for (const Case& c : kWindowsCases) {
        const SplitCommandLine split = SplitWindowsCommandLine(c.cmdline);
        EXPECT_EQ(split.program, c.program) << c.name;
        EXPECT_EQ(split.arguments, c.arguments) << c.name;
    }
}

TEST(SplitCommandLineKeepingBrackets, KeepsABracketedValueWhole) {
    // A form must start its argument with a dash and a name, and its "]" closes it only before a
    // blank, a tab or the end of the text. In -IF=[/o/a]b c/x] the first "]" is followed by "b",
    // so the value runs on to the second. Inside a complete form, quotes and backslashes are
    // copied unchanged. A quote ahead of the bracket brings back the Windows rules, which drop the
    // quotes but keep the blank between them.
    const Case cases[] = {
        {"a blank in each bracketed value",
         R"("/opt/dg/DGIndex.exe" -IF=[/home/u/My Videos/My Movie/ProjectXOut.m2v] -OM=0 )"
         R"(-OF=[/home/u/My Videos/My Movie/DGIndexOut] -EXIT -HIDE)",
         "/opt/dg/DGIndex.exe",
         {"-IF=[/home/u/My Videos/My Movie/ProjectXOut.m2v]", "-OM=0",
          "-OF=[/home/u/My Videos/My Movie/DGIndexOut]", "-EXIT", "-HIDE"}},
        {"two blanks", "p -IF=[/o/A  B/x.m2v] -OM=0", "p", {"-IF=[/o/A  B/x.m2v]", "-OM=0"}},
        {"a tab", "p -OF=[/o/a\tb/DGIndexOut] -EXIT", "p", {"-OF=[/o/a\tb/DGIndexOut]", "-EXIT"}},
        {"a tab after the value", "p -OF=[/o/a b]\t-EXIT", "p", {"-OF=[/o/a b]", "-EXIT"}},
        {"not ASCII", "p -IF=[/o/Am\xC3\xA9lie 2/x]", "p", {"-IF=[/o/Am\xC3\xA9lie 2/x]"}},
        {"a \"]\" inside the value",
         "p -IF=[/o/a]b c/x] -OM=0",
         "p",
         {"-IF=[/o/a]b c/x]", "-OM=0"}},
        {"quotes and backslashes inside stay",
         R"(p -IF=[/o/"q r" \a\"] -EXIT)",
         "p",
         {R"(-IF=[/o/"q r" \a\"])", "-EXIT"}},
        {"an empty value", "p -OF=[] -EXIT", "p", {"-OF=[]", "-EXIT"}},
        // Where no -NAME=[VALUE] form is complete, the Windows rules apply.
        {"never closed", "p -IF=[/o/a b", "p", {"-IF=[/o/a", "b"}},
        {"closed only inside a word", "p -IF=[a b]x", "p", {"-IF=[a", "b]x"}},
        {"no option name", "p -=[a b] a=[c d]", "p", {"-=[a", "b]", "a=[c", "d]"}},
        {"a quote before the bracket", R"(p -IF="[a b]" c)", "p", {"-IF=[a b]", "c"}},
        {"inside quotes", R"(p "-IF=[a b]" c)", "p", {"-IF=[a b]", "c"}},
    };
    for (const Case& c : cases) {
        const SplitCommandLine split = SplitCommandLineKeepingBrackets(c.cmdline);
        EXPECT_EQ(split.program, c.program) << c.name;
        EXPECT_EQ(split.arguments, c.arguments) << c.name;
    }
}

// This holds because no row of the Windows table has a blank inside a complete bracketed value.
// Such a row would split differently here and belongs in the table of the test above.
TEST(SplitCommandLineKeepingBrackets, SplitsEverythingElseByTheWindowsRules) {
    for (const Case& c : kWindowsCases) {
        const SplitCommandLine split = SplitCommandLineKeepingBrackets(c.cmdline);
        EXPECT_EQ(split.program, c.program) << c.name;
        EXPECT_EQ(split.arguments, c.arguments) << c.name;
    }
}

} // namespace
} // namespace kestrova::platform
