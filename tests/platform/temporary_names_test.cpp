#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova::WholeFile {
namespace {

TEST(TemporaryNames, TellTheFilesOfAReplaceFromEverythingElse) {
    const std::optional<uint64_t> none;
    const struct {
        std::string name;
        std::optional<uint64_t> maker;
    } cases[] = {
        {"Kestrova.ini.4242.0.tmp", 4242},
        {"Kestrova.ini.1.99.tmp", 1},
        {"Kestrova.ini.18446744073709551615.0.tmp", 18446744073709551615u},
        {"Kestrova.ini.18446744073709551616.0.tmp", none}, // beyond any process id
        {"Kestrova.ini.tmp", none},
        {"Kestrova.ini.4242.tmp", none},
        {"Kestrova.ini.4242..tmp", none},
        {"Kestrova.ini..0.tmp", none},
        {"Kestrova.ini.-1.0.tmp", none},
        {"Kestrova.ini.+1.0.tmp", none},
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
        EXPECT_EQ(TemporaryMaker(c.name, "Kestrova.ini"), c.maker) << c.name;
    EXPECT_EQ(TemporaryMaker(TemporaryName("Kestrova.ini", 7, 3), "Kestrova.ini"), 7u);
    EXPECT_EQ(TemporaryMaker("a.tmp", "a.tmp"), none);
}

} // namespace
} // namespace kestrova::WholeFile
