// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova::WholeFile {
namespace {

// Only a name that Replace itself could have made is taken for one: its exact decimal form,
// an attempt it makes, a process id the system hands out.
TEST(TemporaryNames, TellTheFilesOfAReplaceFromEverythingElse) {
    constexpr uint64_t kLastProcess = 4'194'303;
    const std::optional<uint64_t> none;
    const struct {
        std::string name;
        std::optional<uint64_t> maker;
    } cases[] = {
        {"Kestrova.ini.4242.0.tmp", 4242},
        {"Kestrova.ini.1.99.tmp", 1},
        {"Kestrova.ini.4194303.0.tmp", kLastProcess},
        {"Kestrova.ini.4194304.0.tmp", none}, // past the system's last process id
        {"Kestrova.ini.4294967296.0.tmp", none},
        {"Kestrova.ini.18446744073709551616.0.tmp", none}, // beyond any number
        {"Kestrova.ini.0.0.tmp", none},                    // no process has id 0
        {"Kestrova.ini.04242.0.tmp", none},                // never written with leading zeros
        {"Kestrova.ini.4242.00.tmp", none},
        {"Kestrova.ini.4242.01.tmp", none},
        {"Kestrova.ini.4242.100.tmp", none}, // an attempt past the last one
        {"Kestrova.ini.tmp", none},
        {"Kestrova.ini.4242.tmp", none},
        {"Kestrova.ini.4242..tmp", none},
        {"Kestrova.ini..0.tmp", none},
        {"Kestrova.ini.-1.0.tmp", none},
        {"Kestrova.ini.+1.0.tmp", none},
        {"Kestrova.ini. 1.0.tmp", none},
        {"Kestrova.ini.12x.0.tmp", none},
        {"Kestrova.ini.4242.0.tmp.old", none},
        {"Kestrova.ini.4242.0.TMP", none},
        {"kestrova.ini.4242.0.tmp", none},
        {"Other.ini.4242.0.tmp", none},
        {"Kestrova.ini4242.0.tmp", none},
        {"Kestrova.ini", none},
        {"", none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemporaryMaker(c.name, "Kestrova.ini", kLastProcess), c.maker) << c.name;
    for (const int attempt : {0, 7, kTemporaryAttempts - 1})
        EXPECT_EQ(
            TemporaryMaker(TemporaryName("Kestrova.ini", 7, attempt), "Kestrova.ini", kLastProcess),
            7u)
            << attempt;
    EXPECT_EQ(TemporaryMaker("a.tmp", "a.tmp", kLastProcess), none);
}

} // namespace
} // namespace kestrova::WholeFile
