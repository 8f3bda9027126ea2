// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace kestrova::testing {

// The Windows form of program_copy.h: the default settings file lies beside the running
// program, and tests write nowhere but in temporary folders. So a test about it runs twice:
// the test program copies itself into a temporary folder and starts the copy on just this
// test; there, the program's folder is that temporary folder and the scenario runs for real.
class BesideProgramCopy {
public:
    // True inside the copy: the scenario runs here.
    static bool InCopy() { return platform::FileExists(platform::ProgramFolder() + "\\" + kMark); }

    // The default settings file of the copy.
    static std::string DefaultFile() { return platform::ProgramFolder() + "\\Kestrova.ini"; }

    // Outside the copy: runs the current test in a copy of the program and reports whether it
    // passed there. A failure there shows its output here.
    static void RunCurrentTest() {
        TempFolder folder;
        const std::filesystem::path program = folder.Path() / OwnFile().filename();
        std::filesystem::copy_file(OwnFile(), program);
        WriteBytes(folder / kMark, "");

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::wstring filter =
            std::filesystem::path(std::string(test->test_suite_name()) + "." + test->name())
                .wstring();
        std::wstring commandLine = L"\"" + program.wstring() + L"\" --gtest_filter=" + filter;
        const std::string output = folder / "output.txt";

        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE shown = ::CreateFileW(std::filesystem::path(output).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(shown, INVALID_HANDLE_VALUE);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = shown;
        startup.hStdError = shown;
        PROCESS_INFORMATION copy{};
        const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                              0, nullptr, folder.Path().c_str(), &startup, &copy);
        ::CloseHandle(shown);
        ASSERT_TRUE(started) << "the copy of the test program did not start";
        ::WaitForSingleObject(copy.hProcess, INFINITE);
        DWORD exitCode = 1;
        ::GetExitCodeProcess(copy.hProcess, &exitCode);
        ::CloseHandle(copy.hThread);
        ::CloseHandle(copy.hProcess);

        const std::string text = ReadBytes(output);
        EXPECT_EQ(exitCode, 0u) << text;
        EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    }

private:
    static std::filesystem::path OwnFile() {
        std::wstring path(32768, L'\0');
        path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
        return path;
    }

    static constexpr const char* kMark = "in-program-copy";
};

// Runs the rest of the test body only inside the copy of the program.
#define KESTROVA_RUN_BESIDE_PROGRAM_COPY()                                                         \
    if (!::kestrova::testing::BesideProgramCopy::InCopy()) {                                       \
        ::kestrova::testing::BesideProgramCopy::RunCurrentTest();                                  \
        return;                                                                                    \
    }

} // namespace kestrova::testing
