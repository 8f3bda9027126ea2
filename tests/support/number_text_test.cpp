// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/error_info.h"
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace kestrova {
namespace {

struct ReadCase {
    std::string text;
    double expected;
};

TEST(LeadingNumber, ReadsTheLeadingDecimalNumber) {
    const ReadCase cases[] = {
        {"12", 12},
        {"12px", 12},
        {" 1 6", 16},   // blanks anywhere are ignored
        {"1\t\n6", 16}, // so are tabs and line feeds
        {"-8", -8},
        {"+8", 8},
        {"1.5", 1.5},
        {"1,5", 1}, // the decimal point is always "."
        {".5", 0.5},
        {"-.25x", -0.25},
        {"1.2.3", 1.2},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"1E3", 1000},
        {"1e3", 1000},
        {"2D2", 200}, // "D" is an exponent too
        {"1E+2", 100},
        {"5E-1", 0.5},
        {"1E", 1}, // an exponent without digits is not part of the number
        {"1E+", 1},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"&H", 0}, // prefix with nothing after it
        {"&Hxyz", 0},
        {"&O9", 0},
        {std::string("4\0"
                     "2",
                     3),
         4},           // a NUL byte ends the number
        {"\r5", 0},    // a carriage return is not ignored
        {"1E-400", 0}, // below the smallest double
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LeadingNumber, BeyondTheRangeOfADoubleByItsValueHowEverWritten) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const ReadCase cases[] = {
        {"1E999", kMax},
        {"-1E999", -kMax},
        {std::string(400, '9'), kMax},
        {"&H" + std::string(300, 'F'), kMax},
        {"1" + std::string(310, '0') + "E-1", kMax}, // 1E+309 with an exponent below 0
        {"-1" + std::string(310, '0') + "D-1", -kMax},
        {"0." + std::string(323, '0') + "1", 0}, // 1E-324 without an exponent
        {"-0." + std::string(323, '0') + "1", 0},
        {"0." + std::string(400, '0') + "1E+500", 1e99},
        {"1" + std::string(5000, '0') + "E-4990", 1e10},
        {"1E-310", 1e-310}, // a double, if not a normal one
        {"1E99999999999999999999999", kMax},
        {"1E-99999999999999999999999", 0},
        {"0" + std::string(400, '0') + ".5E1", 5},
        {"0.0E99999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text.substr(0, 40) << '"';
}

TEST(LeadingNumber, NeverFailsOnGeneratedText) {
    std::mt19937 random(20261222);
    const std::string alphabet = "0123456789+-.eEdD&HhOo \t\n,x\r";
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int j = 0; j < length; ++j)
            text.push_back(random() % 8 == 0 ? static_cast<char>(random() % 256)
                                             : alphabet[random() % alphabet.size()]);
        const double value = LeadingNumber(text);
        EXPECT_TRUE(std::isfinite(value)) << text;
        EXPECT_NO_THROW(PlainNumberText(value)) << text;
    }
}

TEST(PlainNumberText, WritesNumbersForOtherPrograms) {
    const std::pair<double, const char*> cases[] = {
        {400, "400"},
        {-16, "-16"},
        {0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {400.4, "400.4"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {std::nextafter(0.0001, 0), "1E-04"}, // its digits round up to 0.0001
        {9.9999999999999995E-05, "1E-04"},
        {-std::nextafter(0.0001, 0), "-1E-04"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {std::nextafter(1e15, 0), "1000000000000000"}, // below 10^15, so without an exponent
        {123456789012345.6, "123456789012346"},
        {-1e15, "-1E+15"},
        {1.5e20, "1.5E+20"},
        {1.0 / 3, "0.333333333333333"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PlainNumberText(value), text) << value;
}

// The Qt window sets the C library's locale to the user's, in which the decimal point of
// strtod and printf may be ",".
TEST(NumberText, TheDecimalPointIsAPointInEveryLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr &&
            std::string(std::localeconv()->decimal_point) == ",") {
            comma = name;
            break;
        }
    if (comma == nullptr) {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    const ReadCase reads[] = {{"1.5", 1.5}, {"1,5", 1}, {"-.25E1", -2.5}, {"1E-310", 1e-310}};
    for (const auto& c : reads)
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << "\" in " << comma;
    EXPECT_EQ(PlainNumberText(2.5), "2.5") << comma;
    EXPECT_EQ(PlainNumberText(1.5e20), "1.5E+20") << comma;
    std::setlocale(LC_ALL, before.c_str());
}

TEST(PlainNumberText, ANumberThatIsNotFiniteIsAnOverflow) {
    try {
        FAIL() << PlainNumberText(std::numeric_limits<double>::infinity());
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Info().number, 6);
        EXPECT_EQ(failure.Info().description, "Overflow");
    }
    EXPECT_THROW(PlainNumberText(std::nan("")), Failure);
}

} // namespace
} // namespace kestrova
