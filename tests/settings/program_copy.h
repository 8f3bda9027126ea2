// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace kestrova::testing {

// The default settings file lies beside the running program, and tests write nowhere but in
// temporary folders. So a test about it runs twice: the test program copies itself into a
// temporary folder and starts the copy on just this test; there, the program's folder is
// that temporary folder and the scenario runs for real. The user's settings folder of the
// copy lies in that temporary folder too, should the scenario ever reach it.
class BesideProgramCopy {
public:
    // True inside the copy: the scenario runs here.
    static bool InCopy() { return platform::FileExists(platform::ProgramFolder() + "/" + kMark); }

    // The default settings file of the copy.
    static std::string DefaultFile() { return platform::ProgramFolder() + "/Kestrova.ini"; }

    // Outside the copy: runs the current test in a copy of the program and reports whether it
    // passed there. A failure there shows its output here.
    static void RunCurrentTest() {
        TempFolder folder;
        const std::string program = folder / "settings_tests";
        std::filesystem::copy_file("/proc/self/exe", program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        WriteBytes(folder / kMark, "");

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter =
            std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        const std::string output = folder / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
        std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                                   const_cast<char*>(filter.c_str()), nullptr};
        std::vector<std::string> variables = {"XDG_CONFIG_HOME=" + (folder / "config")};
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (!std::string_view(*variable).starts_with("XDG_CONFIG_HOME="))
                variables.emplace_back(*variable);
        std::vector<char*> environment;
        environment.reserve(variables.size() + 1);
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(),
                                        environment.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << "the copy of the test program did not start";
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string shown = ReadBytes(output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        EXPECT_NE(shown.find("[  PASSED  ] 1 test"), std::string::npos) << shown;
    }

private:
    static constexpr const char* kMark = "in-program-copy";
};

// Runs the rest of the test body only inside the copy of the program.
#define KESTROVA_RUN_BESIDE_PROGRAM_COPY()                                                         \
    if (!::kestrova::testing::BesideProgramCopy::InCopy()) {                                       \
        ::kestrova::testing::BesideProgramCopy::RunCurrentTest();                                  \
        return;                                                                                    \
    }

} // namespace kestrova::testing
