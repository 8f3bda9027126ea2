// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/installation.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::platform {
namespace {

// The places are fixed by the build, absolute, and not where the test program runs from.
TEST(Installation, ThePlacesAreTheConfiguredOnes) {
    if (NativePathStyle() == PathStyle::Windows) {
        EXPECT_EQ(InstalledProgramFolder(), "");
        EXPECT_EQ(InstalledFilesFolder(), "");
        return;
    }
    EXPECT_TRUE(InstalledProgramFolder().starts_with("/"));
    EXPECT_TRUE(InstalledProgramFolder().ends_with("/bin"));
    EXPECT_TRUE(InstalledFilesFolder().ends_with("/lib/kestrova"));
    EXPECT_NE(InstalledProgramFolder(), ProgramFolder());
}

} // namespace
} // namespace kestrova::platform
