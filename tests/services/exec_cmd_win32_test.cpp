// SPDX-License-Identifier: GPL-2.0-or-later
// How a Windows program takes apart the command line that ExecCmd hands over as it stands:
// the outside tools split it with their C runtime, which the stand-ins and the probe use too.

#include "services/exec_cmd.h"

#include "exec_cmd_fixture.h"
#include "platform/command_line_split.h"
#include "platform/file_system.h"
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
namespace standins = testing::standins;
using Arguments = std::vector<std::string>;

// The calls recorded in file (format: call_record.h), which may have any name.
std::vector<Arguments> RecordedCalls(const std::string& file) {
    std::ifstream in(testing::Utf8Path(file), std::ios::binary);
    return testing::callrecord::DecodeCalls(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The arguments of the installed stand-in's latest call.
Arguments LatestCall(const std::string& installed) {
    const auto calls = standins::Calls(installed);
    return calls.empty() ? Arguments{{"(no call)"}} : calls.back();
}

TEST_F(ExecCmdTest, ToolsSeeQuotedPathsWithBlanksAndBracketArgumentsAsWindowsSplitsThem) {
    for (const char* folder : {"Java Runtime", "Project X", "DVD Disc", "DG Index", "Virtual Dub",
                               "Out Folder", "Out Folder\\My Movie"})
        fs::create_directory(temp / folder);
    const std::string java = standins::Install(standins::kJava, temp / "Java Runtime", "java");
    const std::string dgIndex =
        standins::Install(standins::kDGIndex, temp / "DG Index", "DGIndex.exe");
    const std::string virtualDub =
        standins::Install(standins::kVirtualDub, temp / "Virtual Dub", "VirtualDub.exe");
    const std::string px = temp / "Project X";
    const std::string dvd = temp / "DVD Disc";
    const std::string work = temp / "Out Folder\\My Movie";
    const std::string shortWork = platform::PathForTools(work);
    ASSERT_EQ(shortWork.find(' '), std::string::npos) << shortWork;
    testing::WriteBytes(px + "\\X.ini", "");
    testing::WriteBytes(work + "\\virtualdub.avs", "script");
    const std::string jobs = "VirtualDub.Open(\"" + shortWork + "\\virtualdub.avs\");\n" +
                             "VirtualDub.SaveAVI(\"" + shortWork + "\\My Movie.avi\");\n";
    testing::WriteBytes(temp / "Virtual Dub\\VirtualDub.jobs", jobs);

    struct Case {
        std::string installed;
        std::string arguments; // the command line after the quoted program
        Arguments seen;
        std::string written; // what the tool writes when it accepted the call, or empty
    };
    const Case cases[] = {
        {java,
         "-jar " + Quoted(px + "\\ProjectX.jar") + " -out " + Quoted(work) +
             " -name ProjectXOut -log -ini " + Quoted(px + "\\X.ini") + " -demux  " +
             Quoted(dvd + "\\VTS_01_1.VOB") + ' ' + Quoted(dvd + "\\VTS_01_2.VOB"),
         {"-jar", px + "\\ProjectX.jar", "-out", work, "-name", "ProjectXOut", "-log", "-ini",
          px + "\\X.ini", "-demux", dvd + "\\VTS_01_1.VOB", dvd + "\\VTS_01_2.VOB"},
         work + "\\ProjectXOut.m2v"},
        {dgIndex,
         "-IF=[" + shortWork + "\\ProjectXOut.m2v] -OM=0 -OF=[" + shortWork +
             "\\DGIndexOut] -EXIT -HIDE",
         {"-IF=[" + shortWork + "\\ProjectXOut.m2v]", "-OM=0",
          "-OF=[" + shortWork + "\\DGIndexOut]", "-EXIT", "-HIDE"},
         work + "\\DGIndexOut.d2v"},
        // Why the work folder goes to the indexer in its short form: brackets do not quote.
        {dgIndex,
         "-IF=[" + work + "\\ProjectXOut.m2v] -OM=0",
         {"-IF=[" + temp / "Out", "Folder\\My", "Movie\\ProjectXOut.m2v]", "-OM=0"},
         ""},
        {virtualDub, "/x /r", {"/x", "/r"}, work + "\\My Movie.avi"},
    };
    for (const Case& c : cases) {
        const std::string cmdline = Quoted(c.installed) + ' ' + c.arguments;
        EXPECT_TRUE(Exec(cmdline, -1).result) << cmdline;
        EXPECT_EQ(LatestCall(c.installed), c.seen) << cmdline;
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::exists(c.written)) << cmdline;
        }
    }
}

TEST_F(ExecCmdTest, TheCommandLineSplitterAgreesWithTheWindowsRuntime) {
    for (const char* name : {"VTS_01_1.VOB", "VTS_01_2.VOB"})
        testing::WriteBytes(temp / name, "");
    const std::string record = temp / "args";
    const std::string wildcard = temp / "VTS_*.VOB";
    const std::string tails[] = {
        R"(a b)",
        R"("a b" c)",
        R"(a""b)",
        R"("say ""hi"" now")",
        R"(a"b"" c d)",
        R"("""")",
        R"("a"""b")",
        R"(x "" "")",
        R"("C:\OUT\" -name X)",
        R"("C:\OUT\\" -name X)",
        R"(a\\\"b)",
        R"(a\\\\"b c" d)",
        R"(\"a\")",
        R"(C:\a\\b\)",
        "a\tb\t\"c d\"",
        "-demux ",
        R"(-IF="a b"c)",
        R"("unclosed tail)",
        R"(-OF=[C:\Work Folder\DGIndexOut] -EXIT)",
        Quoted(wildcard) + ' ' + wildcard,
        R"($(touch pwned); x `touch pwned2` & touch pwned3 | more > out)",
    };
    for (const std::string& tail : tails) {
        fs::remove(record);
        const std::string cmdline = Probe("args " + Quoted(record) + ' ' + tail);
        const auto split = platform::SplitWindowsCommandLine(cmdline);
        ASSERT_GE(split.arguments.size(), 2u) << cmdline;
        const Arguments expected(split.arguments.begin() + 2, split.arguments.end());
        ASSERT_TRUE(Exec(cmdline, -1).result) << cmdline;
        const auto recorded = RecordedCalls(record);
        ASSERT_EQ(recorded.size(), 1u) << cmdline;
        EXPECT_EQ(recorded[0], expected) << "runtime and splitter differ on: " << tail;
    }
}

TEST_F(ExecCmdTest, TheCommandLineReachesTheToolInTheAnsiCodePage) {
    const std::string name = "Caf\xC3\xA9 \xC3\x80 la carte"; // "Café À la carte"
    if (!platform::ToSystemText(name))
        GTEST_SKIP() << "the ANSI code page has no \"é\" or \"À\"";
    const fs::path folder = temp.Path() / testing::Utf8Path(name);
    fs::create_directory(folder);
    const std::string probe = standins::Install(standins::kProbe, folder, "probe");
    const std::string record = (folder / "args").string();
    ASSERT_TRUE(Exec(Quoted(probe) + " args " + Quoted(record) + ' ' + Quoted(name), -1).result);
    EXPECT_EQ(RecordedCalls(record), (std::vector<Arguments>{{name}}));
}

// A tool that stops to show a message waits for the user, who must see the box: its text
// comes to the caller while the tool waits, with the box brought to the front, and nothing is
// answered for the user.
TEST_F(ExecCmdTest, AMessageBoxThatTheToolShowsIsToldWithTheBoxInFront) {
    const std::string text = "Couldn't open input file \xC3\xA9 in HIDE mode! Exiting...";
    ToolStop stop;
    std::vector<std::string> messages;
    std::string front;
    bool endedByItself = false;
    const ToolChannel channel{
        nullptr,
        nullptr,
        [&](const std::string& message) {
            messages.push_back(message);
            wchar_t name[64] = {};
            const HWND foreground = ::GetForegroundWindow();
            ::GetClassNameW(foreground, name, static_cast<int>(std::size(name)));
            // Wine's display-less driver, under which the tests may run, may have no
            // foreground window at all.
            front = foreground != nullptr ? platform::win32::Utf8(name) : "#32770";
            stop.StopNow();
        },
        [&](int) { endedByItself = true; },
        &stop,
    };
    // The limit only ends a test that has failed.
    EXPECT_TRUE(
        ExecCmd(Quoted(standins::kMessageBoxTool) + ' ' + Quoted(text), 300, nullptr, channel));
    EXPECT_EQ(messages, std::vector<std::string>{text});
    EXPECT_EQ(front, "#32770");
    EXPECT_FALSE(endedByItself) << "the box was answered";
}

} // namespace
} // namespace kestrova
