// SPDX-License-Identifier: GPL-2.0-or-later
// The locale in which the POSIX process start runs a tool.

#include "platform/posix/tool_environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale.h>
#include <string>
#include <vector>

namespace kestrova::platform {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The entries as ToolEnvironment takes them.
std::vector<std::string> EnvironmentFor(std::vector<std::string> entries) {
    std::vector<char*> environment;
    environment.reserve(entries.size() + 1);
    for (std::string& entry : entries)
        environment.push_back(entry.data());
    environment.push_back(nullptr);
    return ToolEnvironment(environment.data());
}

TEST(ToolEnvironment, AToolGetsAUtf8LocaleWhenKestrovasIsNot) {
    struct Case {
        std::vector<std::string> given;
        const char* lcAll; // what LC_ALL becomes, or nullptr for the environment unchanged
    };
    const Case cases[] = {
        {{"PATH=/usr/bin", "LANG=C.UTF-8"}, nullptr},
        {{"LANG=C"}, "LC_ALL=C.UTF-8"},
        {{"LANG=POSIX"}, "LC_ALL=C.UTF-8"},
        {{"PATH=/usr/bin"}, "LC_ALL=C.UTF-8"}, // no locale named: the C locale
        {{"LANG=C.UTF-8", "LC_ALL=C"}, "LC_ALL=C.UTF-8"},
        {{"LANG=C.UTF-8", "LC_CTYPE=POSIX"}, "LC_ALL=C.UTF-8"},
        {{"LC_ALL=C.UTF-8", "LANG=C"}, nullptr},
        {{"LANG=", "LC_ALL="}, "LC_ALL=C.UTF-8"},
        // A language the system has no UTF-8 form of.
        {{"LANG=xx_YY.ISO-8859-1"}, "LC_ALL=C.UTF-8"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> result = EnvironmentFor(c.given);
        std::vector<std::string> expected;
        for (const std::string& entry : c.given)
            if (c.lcAll == nullptr || entry.rfind("LC_ALL=", 0) != 0)
                expected.push_back(entry);
        if (c.lcAll != nullptr)
            expected.push_back(c.lcAll);
        EXPECT_EQ(result, expected) << ::testing::PrintToString(c.given);
    }
}

// The user's own language in UTF-8, where the system has that locale.
TEST(ToolEnvironment, TheUsersLanguageIsKeptWhereTheSystemHasItInUtf8) {
    const locale_t english =
        ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    if (english == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "the system has no en_US.UTF-8";
    ::freelocale(english);
    EXPECT_THAT(EnvironmentFor({"LANG=en_US.ISO-8859-1"}), Contains("LC_ALL=en_US.UTF-8"));
    EXPECT_THAT(EnvironmentFor({"LANG=en_US"}), Contains("LC_ALL=en_US.UTF-8"));
    EXPECT_THAT(EnvironmentFor({"LANG=en_US.UTF-8"}),
                Not(Contains(::testing::StartsWith("LC_ALL="))));
}

} // namespace
} // namespace kestrova::platform
