// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A process stores large values over and over. Whoever looks at the file while it writes,
// and whenever it is killed, must find one whole version, never a mixture or a cut.
TEST(InterruptedWrite, LeavesTheOldFileOrTheNewOneWhole) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const std::string head = "[Other]\r\nx=1\r\n[S]\r\nsmall=1\r\n";
    const std::string first(2 << 20, 'a');
    const std::string second(2 << 20, 'b');
    const std::string versions[] = {head, head + "big=" + first + "\r\n",
                                    head + "big=" + second + "\r\n"};
    const auto whole = [&](const std::string& text) {
        return text == versions[0] || text == versions[1] || text == versions[2];
    };

    // How long one write takes in this build, so that the kills fall across whole writes.
    WriteBytes(file, versions[1]);
    const auto before = std::chrono::steady_clock::now();
    IniFile::SetIniValue("S", "big", second, file);
    const auto oneWrite = std::chrono::steady_clock::now() - before;
    WriteBytes(file, head);

    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                IniFile::SetIniValue("S", "big", first, file);
                IniFile::SetIniValue("S", "big", second, file);
            }
        }
        const auto killAt = std::chrono::steady_clock::now() + oneWrite + oneWrite * round / 2;
        bool alwaysWhole = true;
        while (alwaysWhole && std::chrono::steady_clock::now() < killAt)
            alwaysWhole = whole(ReadBytes(file));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(alwaysWhole) << "round " << round << ": seen while writing";
        const std::string left = ReadBytes(file);
        ASSERT_TRUE(whole(left)) << "round " << round << ": " << left.size() << " bytes";
    }
}

} // namespace
} // namespace kestrova
