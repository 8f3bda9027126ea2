// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/control_array.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// A missing index and a negative one both mean no array. Zero is the lowest index that counts,
// hence the rows 0 and -1.
TEST(IsControlArray, TrueForAnIndexOfZeroOrMore) {
    const struct {
        std::optional<int> index;
        bool member;
    } cases[] = {{std::nullopt, false}, {0, true}, {12, true}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::IsControlArray(c.index), c.member);
}

} // namespace
} // namespace kestrova
