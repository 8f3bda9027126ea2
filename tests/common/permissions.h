// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrova::testing {

// Runs body(folder) where file permissions keep this process out of what they should, with a
// folder of its own inside temp: directly for an ordinary user, and for root in a child
// process that has become the user "nobody". Skips the test on Windows, where POSIX
// permission bits do not map onto access rights.
template <class Body> void WherePermissionsBind(const TempFolder& temp, Body body) {
    const std::filesystem::path folder = temp.Path() / "user";
#ifdef _WIN32
    (void)folder;
    (void)body;
    GTEST_SKIP() << "POSIX permissions";
#else
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder);
        body(folder);
        return;
    }
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::all);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            !std::filesystem::create_directory(folder))
            ::_exit(2);
        body(folder);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as an ordinary user failed (its output is above)";
#endif
}

} // namespace kestrova::testing
