// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include "platform/file_system.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrova::platform {
namespace {

using namespace std::chrono_literals;
using testing::FileWithin;
using testing::NoChildProcesses;
using testing::NoChildProcessesWithin;
namespace standins = testing::standins;

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
void SetVariable(const std::string& name, const std::string& value) {
    ::_putenv_s(name.c_str(), value.c_str()); // an empty value removes it
}
#else
constexpr char kPathListSeparator = ':';
// An empty value unsets the variable here as well, so both versions act alike. The callers count
// on it: a PATH that was not set is saved as "" and is put back by being removed, and the probe's
// own variable is cleared the same way.
void SetVariable(const std::string& name, const std::string& value) {
    if (value.empty())
        ::unsetenv(name.c_str());
    else
        ::setenv(name.c_str(), value.c_str(), 1);
}
#endif

// A start that fails must report false, leave the object not started and leave no child behind.
// The cases run from no text at all, through a missing file, a folder and a file of plain text, to
// a bare name that PATH does not hold and a quoted empty name.
TEST_F(ProcessTest, StartsNothingForWhatIsNotAProgram) {
    testing::WriteBytes(temp / "plain.txt", "not a program");
    const std::string cmdlines[] = {
        "",
        Quoted(temp / "missing") + " -x",
        Quoted(temp.Path().string()),
        Quoted(temp / "plain.txt"),
        "kestrova-no-such-program -x",
        Quoted(""),
    };
    for (const std::string& cmdline : cmdlines) {
        Process process;
        EXPECT_FALSE(process.Start(cmdline)) << cmdline;
        EXPECT_FALSE(process.Started()) << cmdline;
    }
    // ProgramFound takes the bare program name, so these carry neither quotes nor arguments,
    // unlike the command lines above.
    for (const std::string& program : {std::string(), temp / "missing", temp.Path().string(),
                                       std::string("kestrova-no-such-program")})
        EXPECT_FALSE(ProgramFound(program)) << program;
    EXPECT_TRUE(ProgramFound(standins::kProbe));
    // Windows finds a file of any content, and refuses it only once it tries to start it; on
    // POSIX a Windows name is Wine's to find.
    const bool windows = NativePathStyle() == PathStyle::Windows;
    EXPECT_EQ(ProgramFound(temp / "plain.txt"), windows);
    EXPECT_EQ(ProgramFound("Z:\\kestrova-nowhere\\DGIndex.exe"), !windows);
    EXPECT_TRUE(NoChildProcesses());
}

// The blank in the folder's name makes the quotes around the program necessary: split at blanks
// alone, the line would name a program ending in "my".
TEST_F(ProcessTest, ArgumentsArriveAsSplitWithoutAShell) {
    std::filesystem::create_directory(temp / "my tools");
    const std::string probe = standins::Install(standins::kProbe, temp / "my tools", "probe");
    const std::string record = temp / "args";
    const std::string vob = temp / "VTS 01.VOB";
    Process process;
    // The line holds the edge cases of splitting: two blanks after -demux add no empty argument,
    // but "" does add one; the quoted text with a blank and a semicolon stays one argument;
    // brackets and backslashes, single or doubled, arrive unchanged. After the record's name that
    // makes six arguments.
    ASSERT_TRUE(process.Start(Quoted(probe) + " args " + Quoted(record) + " -demux  " +
                              Quoted(vob) + " \"\" " + Quoted("$(touch pwned); x") +
                              " -OF=[/o/DGIndexOut] C:\\a\\\\b"));
    // Start returns while the tool still runs, so its record has to be waited for.
    const auto recorded = FileWithin(record, 5s);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(testing::callrecord::DecodeCalls(*recorded),
              (std::vector<std::vector<std::string>>{
                  {"-demux", vob, "", "$(touch pwned); x", "-OF=[/o/DGIndexOut]", "C:\\a\\\\b"}}));
    EXPECT_TRUE(EndsWithin(process, 5s));
    process.Release();
    // A shell would have run the touch in the folder it was started in, here the test's own
    // current folder; the temporary folder is looked at too.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
}

TEST_F(ProcessTest, AProgramWithoutAFolderIsLookedUpOnPath) {
    std::filesystem::create_directory(temp / "bin");
    standins::Install(standins::kProbe, temp / "bin", "kestrova-probe");
    const char* path = std::getenv("PATH");
    const std::string previous = path ? path : "";
    // The first entry does not exist, so the search has to go on past it to reach the second. The
    // previous PATH stays at the end for whatever else is looked up meanwhile.
    SetVariable("PATH", (temp / "nowhere") + kPathListSeparator + (temp / "bin") +
                            kPathListSeparator + previous);
    Process found;
    Process missing;
    // The four answers are only stored here and checked once PATH is restored, since a failing
    // ASSERT returns at once and would leave the changed PATH to later tests.
    const bool started = found.Start("kestrova-probe touch " + Quoted(temp / "ran"));
    const bool startedMissing = missing.Start("kestrova-probe-missing");
    const bool foundBeforehand = ProgramFound("kestrova-probe");
    const bool missingFoundBeforehand = ProgramFound("kestrova-probe-missing");
    SetVariable("PATH", previous);

    ASSERT_TRUE(started);
    EXPECT_FALSE(startedMissing);
    EXPECT_TRUE(foundBeforehand) << "what Start finds is found beforehand too";
    EXPECT_FALSE(missingFoundBeforehand);
    EXPECT_TRUE(FileWithin(temp / "ran", 5s));
    EXPECT_TRUE(EndsWithin(found, 5s));
    found.Release();
}

// What a tool writes, to its standard output and error both, Kestrova takes through a pipe;
// what it reads is the null device, never what Kestrova may have as its input.
TEST_F(ProcessTest, TheProgramInheritsFolderAndEnvironmentAndItsOutputComesToKestrova) {
    testing::WriteBytes(temp / "in", "line from the caller\n");
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    // The probe is given the relative names "cwd" and "env" to write to, so these files land in
    // the temporary folder only if it inherits this current folder.
    std::filesystem::current_path(temp.Path());
    SetVariable("KESTROVA_PROBE_VALUE", "inherited value");
    Process process;
    bool started = false;
    std::string output;
    {
        // Both handles must be redirected before Start, or the tool could not inherit the wrong
        // ones and the test would prove nothing. The scope ends before the assertions, so their
        // messages go to the real output.
        const Redirect in(STDIN_FILENO, temp / "in", O_RDONLY);
        const Redirect out(STDOUT_FILENO, temp / "out", O_WRONLY | O_CREAT | O_TRUNC);
        started =
            process.Start(Probe("cwd cwd env KESTROVA_PROBE_VALUE env echo print end error oops"));
        if (started) {
            EXPECT_TRUE(EndsWithin(process, 5s));
            // Output is taken piece by piece until an empty piece comes, after the tool was waited
            // for, so that a late piece is not missed.
            for (std::string piece; !(piece = process.TakeOutput()).empty();)
                output += piece;
        }
    }
    process.Release();
    SetVariable("KESTROVA_PROBE_VALUE", "");
    std::filesystem::current_path(previousFolder);

    ASSERT_TRUE(started);
    // The canonical path has its links resolved, so a temporary folder reached through a link
    // still compares equal.
    EXPECT_EQ(testing::ReadBytes(temp / "cwd"), std::filesystem::canonical(temp.Path()).string());
    EXPECT_EQ(testing::ReadBytes(temp / "env"), "inherited value");
    // Only the "end" of print and the "oops" of error are there, in that order; nothing of the
    // line in the input file comes before them.
    EXPECT_EQ(output, "endoops");
    EXPECT_EQ(testing::ReadBytes(temp / "out"), "") << "the tool wrote to Kestrova's own output";
}

TEST_F(ProcessTest, PollAnswersRunningThenEndedAndTheExitCodeIsTheTools) {
    // The sleep is in milliseconds: long enough for the first Poll to find the tool running, and a
    // lower bound for the time measured below.
    const std::pair<const char*, int> cases[] = {{"sleep 300", 0}, {"sleep 300 exit 7", 7}};
    for (const auto& [steps, code] : cases) {
        Process process;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(process.Start(Probe(steps)));
        EXPECT_EQ(process.Poll(), kWaitRunning) << steps;
        EXPECT_EQ(process.ExitCode(), std::nullopt) << steps;
        EXPECT_TRUE(EndsWithin(process, 5s)) << steps;
        EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << steps;
        EXPECT_EQ(process.Poll(), kWaitEnded) << steps; // asked again after the end
        EXPECT_EQ(process.ExitCode(), code) << steps;
        process.Release();
        EXPECT_TRUE(NoChildProcesses()) << steps;
    }
}

// Ended and without an exit code is a state of its own: Poll tells that the program is over, while
// the empty code keeps a killed tool from passing for one that finished with 0.
TEST_F(ProcessTest, ATerminatedProgramHasNoExitCode) {
    Process process;
    ASSERT_TRUE(process.Start(Probe("hang")));
    process.Terminate();
    EXPECT_TRUE(EndsWithin(process, 5s));
    EXPECT_EQ(process.ExitCode(), std::nullopt);
    process.Release();
}

TEST_F(ProcessTest, AProcessLeftRunningGoesOnAndIsReapedWhenItEnds) {
    // The first round lets go by Release, the second by the destructor alone. The files are named
    // done-1 and done-0, so the second round cannot be satisfied by the first one's file.
    for (const bool released : {true, false}) {
        const std::string done = temp / ("done-" + std::to_string(released));
        {
            Process process;
            ASSERT_TRUE(process.Start(Probe("sleep 300 touch " + Quoted(done))));
            EXPECT_EQ(process.Poll(), kWaitRunning);
            if (released)
                process.Release();
        }
        EXPECT_TRUE(FileWithin(done, 5s)) << released; // not killed
        EXPECT_TRUE(NoChildProcessesWithin(5s)) << released;
    }
}

// However Kestrova's process ends (here killed outright, which no code of its own sees), the
// tools it started end with it, and what they started.
TEST_F(ProcessTest, WhenKestrovasProcessEndsItsToolsEndWithIt) {
    // Three levels are at work: the test starts the host, the host starts the tool, and the tool
    // starts a child. Only the host is killed.
    Process host;
    const std::string tool =
        Probe("pid " + Quoted(temp / "tool") + " child " + Quoted(temp / "child") + " hang");
    ASSERT_TRUE(
        host.Start(Quoted(standins::kToolHost) + ' ' + Quoted(temp / "host") + ' ' + Quoted(tool)));
    // All three ids are read before the kill, since a tool that died early might never write its
    // own or its child's.
    const testing::ProcessId hostPid = testing::ProcessIdIn(temp / "host");
    const testing::ProcessId toolPid = testing::ProcessIdIn(temp / "tool");
    const testing::ProcessId childPid = testing::ProcessIdIn(temp / "child");
    ASSERT_NE(hostPid, 0);
    ASSERT_NE(toolPid, 0);
    ASSERT_NE(childPid, 0);
    testing::Kill(hostPid);
    EXPECT_TRUE(EndsWithin(host, 5s));
    host.Release();
    // The tool and its child are not children of the test, so they are watched by id and not
    // through a Process.
    const bool toolGone = testing::GoneWithin(toolPid, 5s);
    const bool childGone = testing::GoneWithin(childPid, 5s);
    EXPECT_TRUE(toolGone) << "the tool outlived Kestrova";
    EXPECT_TRUE(childGone) << "what the tool started outlived Kestrova";
    // Ended here when it outlived the host, as every program a test starts must be.
    if (!toolGone)
        testing::Kill(toolPid);
    if (!childGone)
        testing::Kill(childPid);
}

} // namespace
} // namespace kestrova::platform
