// SPDX-License-Identifier: GPL-2.0-or-later
// Windows programs on POSIX, which Wine runs through Kestrova's launcher. The tests that need
// Wine itself run the cross-built Windows stand-ins (tools/windows_standins.h).

#include "platform/process.h"

#include "common/locale_variables.h"
#include "platform/file_system.h"
#include "platform/posix/launch.h"
#include "platform/wine.h"
#include "process_fixture.h"
#include "support/error_info.h"
#include "tools/adopted_orphans.h"
#include "tools/utf8_path.h"
#include "tools/windows_standins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::platform {
namespace {

using namespace std::chrono_literals;
namespace standins = testing::standins;
using Arguments = std::vector<std::string>;

// PATH set to folder for the life of the scope.
class PathOnly {
public:
    explicit PathOnly(const std::string& folder) {
        if (const char* path = std::getenv("PATH"))
            previous_ = path;
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~PathOnly() { ::setenv("PATH", previous_.c_str(), 1); }
    PathOnly(const PathOnly&) = delete;
    PathOnly& operator=(const PathOnly&) = delete;

private:
    std::string previous_;
};

// folder as the current folder for the life of the scope.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
};

// A file that is a Windows program by its header, and not marked executable, as one copied
// from Windows mostly is not.
std::string WindowsProgram(const std::string& path) {
    testing::WriteBytes(path, "MZ, and not really a program");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    return path;
}

const std::string kLauncher = ProgramFolder() + "/kestrova_wine_launcher.exe";

TEST_F(ProcessTest, AWindowsProgramWithoutWineStartsNothingAndSaysWhy) {
    std::filesystem::create_directory(temp / "no wine");
    const std::string program = WindowsProgram(temp / "DGIndex.exe");
    const PathOnly path(temp / "no wine");
    Process process;
    EXPECT_FALSE(process.Start(Quoted(program) + " -IF=[/o/a b/ProjectXOut.m2v] -OM=0"));
    EXPECT_EQ(process.StartFailure(),
              program + " is a Windows program and needs Wine, which is not on the PATH.");
}

TEST_F(ProcessTest, AskingForWinesNamesWhereThereIsNoWineFailsNamingTheProgram) {
    std::filesystem::create_directory(temp / "no wine");
    const std::string program = WindowsProgram(temp / "DGIndex.exe");
    const PathOnly path(temp / "no wine");
    const Redirect err(STDERR_FILENO, temp / "err", O_WRONLY | O_CREAT | O_TRUNC);
    try {
        (void)AskWine(program, {"/"}, Pause);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_THAT(failure.what(), ::testing::HasSubstr(program));
    }
}

// Wine is given the launcher, the program's file and the line as it was built; here the Wine
// on the PATH is a stand-in that only records that.
TEST_F(ProcessTest, AWindowsProgramGoesToWineWithTheLauncherAndTheLineAsBuilt) {
    for (const char* folder : {"bin", "DG Index"})
        std::filesystem::create_directory(temp / folder);
    const std::string wine = standins::Install(standins::kJava, temp / "bin", "wine");
    standins::Control(wine, "behaviour=fail\n");
    const std::string program = WindowsProgram(temp / "DG Index/DGIndex.exe");
    const std::string arguments = " -IF=[/o/a b/ProjectXOut.m2v] -OM=0 -OF=[/o/a b/DGIndexOut]";
    const std::pair<std::string, std::string> cases[] = {
        {Quoted(program) + arguments, program},
        {"DGIndex.exe" + arguments, program},              // found on the PATH
        {"\"DG Index/DGIndex.exe\"" + arguments, program}, // in the current folder
        // By its Windows name, which only Wine can find; the launcher gets the name.
        {R"("K:\DG Index\DGIndex.exe" -IF=[K:\a b\ProjectXOut.m2v])", R"(K:\DG Index\DGIndex.exe)"},
        {R"(\\server\tools\DGIndex.exe /x)", R"(\\server\tools\DGIndex.exe)"},
    };
    const InFolder inTemp(temp.Path());
    for (const auto& [cmdline, file] : cases) {
        Process process;
        bool started = false;
        {
            const PathOnly path((temp / "bin") + ':' + (temp / "DG Index"));
            started = process.Start(cmdline);
        }
        ASSERT_TRUE(started) << cmdline;
        EXPECT_TRUE(EndsWithin(process, 5s)) << cmdline;
        process.Release();
        const auto calls = standins::Calls(wine);
        ASSERT_FALSE(calls.empty()) << cmdline;
        EXPECT_EQ(calls.back(), (Arguments{kLauncher, file, cmdline})) << cmdline;
    }
    EXPECT_EQ(standins::Calls(wine).size(), std::size(cases));
}

// A program is given Wine's names for its files exactly when it goes to Wine, however the
// line names it: one given Linux paths under Wine would look for files that are not there.
TEST_F(ProcessTest, WhatIsGivenWinesNamesIsWhatGoesToWine) {
    for (const char* folder : {"bin", "DG Index"})
        std::filesystem::create_directory(temp / folder);
    const std::string wine = standins::Install(standins::kJava, temp / "bin", "wine");
    const std::string java = standins::Install(standins::kJava, temp / "bin", "java");
    const std::string program = WindowsProgram(temp / "DG Index/DGIndex.exe");
    const struct {
        std::string program;
        bool underWine;
    } cases[] = {
        {program, true},
        {"DGIndex.exe", true},          // found on the PATH
        {"DG Index/DGIndex.exe", true}, // in the current folder
        {R"(K:\DG Index\DGIndex.exe)", true},
        {R"(\\server\tools\DGIndex.exe)", true},
        {"java", false},
        {java, false},
        {"VirtualDub.exe", false}, // nowhere
    };
    const InFolder inTemp(temp.Path());
    const PathOnly path((temp / "bin") + ':' + (temp / "DG Index"));
    for (const auto& c : cases) {
        EXPECT_EQ(RunsUnderWine(c.program), c.underWine) << c.program;
        std::string whyNot;
        const std::optional<Launch> launch = LaunchFor(Quoted(c.program) + " -OM=0", whyNot);
        EXPECT_EQ(launch.has_value() && launch->file == wine, c.underWine) << c.program;
    }
}

// With Wine and the cross-built stand-ins: what the Windows program reads as its command
// line, and the end of all of Wine's processes of a run.
class WineProcessTest : public ProcessTest {
protected:
    void SetUp() override {
        if (standins::WindowsStandin("VirtualDub.exe").empty())
            GTEST_SKIP() << "KESTROVA_WINDOWS_STANDINS names no folder of Windows stand-ins";
        std::filesystem::create_directory(temp / "Windows tools");
        tool = standins::Install(standins::WindowsStandin("VirtualDub.exe"), temp / "Windows tools",
                                 "VirtualDub.exe");
    }
    std::string tool;
};

// Wine takes the launcher's arguments from Linux in the character set of the locale, where
// under "C" a letter beyond ASCII loses its high bit and a 0x80 byte ends the line; the tool
// gets the line exactly whatever Kestrova's locale.
TEST_F(WineProcessTest, TheWindowsProgramReadsTheLineAsItWasBuilt) {
    standins::Control(tool, "behaviour=fail\n");
    const std::string notAscii = "-IF=[/o/Am\xC3\xA9lie \xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC/"
                                 "Caf\xC3\xA9 \xC3\x80 la carte]";
    const std::string indexer = "-IF=[/home/u/My Videos/My Movie/ProjectXOut.m2v] -OM=0 "
                                "-OF=[/home/u/My Videos/My Movie/DGIndexOut] -EXIT -HIDE";
    const std::string tails[] = {
        "/x /r",
        indexer,
        "-IF=[/o/A  B/x]\t-OM=0  \"quoted arg\" \"\" end",
        R"(-out "C:\OUT\" a\\\"b C:\a\\b\ "x""y")",
        notAscii,
        "",
    };
    size_t runs = 0;
    for (const char* lang : {static_cast<const char*>(nullptr), "C", "POSIX"}) {
        const std::optional<testing::LocaleVariables> locale =
            lang ? std::make_optional<testing::LocaleVariables>(lang) : std::nullopt;
        for (const std::string& tail : tails) {
            const std::string cmdline = Quoted(tool) + (tail.empty() ? "" : " ") + tail;
            // Wine under heavy load now and then ends a program it was asked to start before
            // the program has run at all; a start that left no record is made again, once.
            for (int attempt = 0; attempt < 2; ++attempt) {
                const size_t before = standins::CommandLines(tool).size();
                Process process;
                ASSERT_TRUE(process.Start(cmdline)) << cmdline;
                EXPECT_TRUE(EndsWithin(process, 30s)) << cmdline;
                process.Release();
                if (standins::CommandLines(tool).size() > before)
                    break;
            }
            const auto lines = standins::CommandLines(tool);
            ASSERT_FALSE(lines.empty()) << cmdline;
            EXPECT_EQ(lines.back(), cmdline) << (lang ? lang : "the test's own locale");
            ++runs;
        }
    }
    EXPECT_EQ(standins::CommandLines(tool).size(), runs);
}

// Wine's names for files of this system are what its programs open them by: the program by
// its name starts, and every name keeps the path's own folders and letters.
TEST_F(WineProcessTest, WineNamesTheFilesThatItsProgramsOpen) {
    standins::Control(tool, "behaviour=fail\n");
    // Beyond ASCII whatever the test's locale: Wine is asked in a UTF-8 one.
    const std::string letters = "Am\xC3\xA9lie \xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC";
    std::filesystem::create_directory(testing::Utf8Path(temp / letters));
    const InFolder inTemp(temp.Path());
    const std::vector<std::string> paths = {tool, temp / letters, "Windows tools/", "a, b]", "/"};
    int pauses = 0;
    const WineView view = AskWine(tool, paths, [&](int32_t milliseconds) {
        EXPECT_GT(milliseconds, 0);
        ++pauses;
        Pause(milliseconds);
    });
    ASSERT_EQ(view.names.size(), paths.size());
    EXPECT_GT(pauses, 0); // the answer is waited for in pauses
    EXPECT_GT(view.codePage, 0u);
    const std::string tails[] = {R"(\Windows tools\VirtualDub.exe)", "\\" + letters,
                                 R"(\Windows tools\)", R"(\a, b])", ""};
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& name = view.names[i];
        EXPECT_TRUE(IsWindowsName(name)) << name;
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_TRUE(name.ends_with(tails[i])) << name;
    }
    EXPECT_EQ(view.names[4].size(), 3u); // a drive's root
    EXPECT_TRUE(view.names[1].starts_with(view.names[4])) << view.names[1];

    Process process;
    ASSERT_TRUE(process.Start(Quoted(view.names[0]) + " /x /r"));
    EXPECT_TRUE(EndsWithin(process, 30s));
    process.Release();
    EXPECT_EQ(standins::CommandLines(tool),
              std::vector<std::string>{Quoted(view.names[0]) + " /x /r"});
}

TEST_F(WineProcessTest, TerminateEndsWineAndTheWindowsProgram) {
    standins::StartWine(temp.Path());
    standins::Control(tool, "behaviour=hang\n");
    const testing::AdoptOrphans adopt;
    Process process;
    ASSERT_TRUE(process.Start(Quoted(tool) + " /x /r"));
    ASSERT_TRUE(testing::FileWithin(tool + ".calls", 30s)); // the program itself runs
    EXPECT_EQ(process.Poll(), kWaitRunning);
    process.Terminate();
    process.Release();
    EXPECT_TRUE(testing::AllChildrenEndWithin(5s));
}

// Under Wine Kestrova's launcher watches the Windows program: a message box it shows is told,
// through a wait handle, while the program waits for the user.
TEST_F(WineProcessTest, AMessageBoxOfTheWindowsProgramIsTold) {
    const std::string boxTool = standins::Install(standins::WindowsStandin("message_box_tool.exe"),
                                                  temp / "Windows tools", "DGIndex.exe");
    const std::string text = "Couldn't open input file \xC3\xA9 in HIDE mode! Exiting...";
    const testing::AdoptOrphans adopt;
    Process process;
    std::optional<std::string> message;
    // Wine under load may fail to show a box now and then; the tool then says so, and the
    // box is asked for again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(process.Start(Quoted(boxTool) + ' ' + Quoted(text)));
        const auto deadline = WaitClock::now() + 30s;
        while (!message && process.Poll() == kWaitRunning && WaitClock::now() < deadline) {
            WaitUntil(process.WaitHandles(), deadline);
            message = process.TakeMessage();
            [[maybe_unused]] const std::string output = process.TakeOutput();
        }
        if (message || process.Poll() == kWaitRunning || process.ExitCode() != 4)
            break;
        process.Release();
    }
    EXPECT_EQ(process.Poll(), kWaitRunning)
        << "the box was answered, or the tool ended with " << process.ExitCode().value_or(-1);
    EXPECT_EQ(message, text);
    process.Terminate();
    EXPECT_TRUE(EndsWithin(process, 5s));
    process.Release();
    EXPECT_TRUE(testing::AllChildrenEndWithin(5s));
}

} // namespace
} // namespace kestrova::platform
