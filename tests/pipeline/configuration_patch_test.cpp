// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/configuration_patch.h"

#include "support/error_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kestrova {
namespace {

// The values stay text because the margins are inserted as typed and turned into numbers only for
// the size. The member order is that of the SetClipping arguments, followed by the aspect input
// and output, and the brace lists in the cases rely on it.
struct Crop {
    std::string left, top, right, bottom, arInput, arOutput;
};

// The two placeholders of a hand-written configuration as a run patches them, for margins and
// an aspect ratio that do not fail.
std::pair<std::string, std::string> Patched(const Crop& c) {
    // The width is the frame's 720 less both side margins, rounded to a whole number but not
    // lowered to a multiple of 4: 710 stays 710.
    const int32_t width = ResizeWidth(c.left, c.right);
    int32_t height = CroppedHeight(c.top, c.bottom);
    // The order matters: crop, then aspect, then the multiple of 4. With input 16 and output 15,
    // 576 * 15 / 16 gives 540. The output is passed before the input, the reverse of their order
    // in Crop.
    height = MultipleOf4(AspectCorrectedHeight(height, c.arOutput, c.arInput));
    return {WithClipping("SetClipping(10,10,10,10)", c.left, c.top, c.right, c.bottom),
            WithSize("Config(720,576,0)", width, height)};
}

// The same margin text is used in two ways: unchanged in the clipping call and as a number in the
// size. An empty margin therefore leaves nothing between the commas yet counts as 0. In the last
// case 576 - 300 - 286 is -10, which becomes -8 and not -12.
TEST(ConfigurationPatch, CropAndSize) {
    struct Case {
        const char* name;
        Crop crop;
        const char* clipping;
        const char* size;
    };
    const Case cases[] = {
        {"side margins at 1:1",
         {"8", "0", "8", "0", "1", "1"},
         "SetClipping(8,0,8,0)",
         "Config(704,576,0)"},
        {"16:15", {"0", "0", "0", "0", "16", "15"}, "SetClipping(0,0,0,0)", "Config(720,540,0)"},
        {"574 lowered to 572",
         {"0", "2", "0", "0", "1", "1"},
         "SetClipping(0,2,0,0)",
         "Config(720,572,0)"},
        {"709.5 rounds to even 710",
         {"10.5", "0", "0", "0", "1", "1"},
         "SetClipping(10.5,0,0,0)",
         "Config(710,576,0)"},
        {"708.5 rounds to even 708",
         {"11.5", "0", "0", "0", "1", "1"},
         "SetClipping(11.5,0,0,0)",
         "Config(708,576,0)"},
        {"empty margins", {"", "", "", "", "1", "1"}, "SetClipping(,,,)", "Config(720,576,0)"},
        {"a blank before the number stays in the text",
         {" 8", "0", "0", "0", "1", "1"},
         "SetClipping( 8,0,0,0)",
         "Config(712,576,0)"},
        {"empty aspect output",
         {"0", "0", "0", "0", "1", ""},
         "SetClipping(0,0,0,0)",
         "Config(720,0,0)"},
        {"negative height goes up towards zero",
         {"0", "300", "0", "286", "1", "1"},
         "SetClipping(0,300,0,286)",
         "Config(720,-8,0)"},
    };
    for (const auto& c : cases) {
        const auto [clipping, size] = Patched(c.crop);
        EXPECT_EQ(clipping, c.clipping) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
}

// A placeholder is its head up to the last fixed number, followed directly by a comma or a closing
// bracket. Config(720,5760,0) fails because a digit follows 576, and a head at the end of the text
// fails because nothing follows. Whatever comes after the head is carried over untouched.
TEST(ConfigurationPatch, ReplacesEveryPlaceholderInEitherFormKeepingFurtherValues) {
    // Four different values make a swapped margin visible in the result.
    auto clipped = [](std::string_view text) { return WithClipping(text, "1", "2", "3", "4"); };
    auto sized = [](std::string_view text) { return WithSize(text, 704, 572); };
    struct Case {
        const char* name;
        std::string text;
        std::string clipped;
        std::string sized;
    };
    // A resize configuration as VirtualDub 1.9.3 and later saves it.
    const std::string saved = "instance[1].Config(720,576,0,4,3,1,0,0,1,1,720,576,2,0x000000);";
    const Case cases[] = {
        {"hand-written forms, twice each",
         "a SetClipping(10,10,10,10) b SetClipping(10,10,10,10) Config(720,576,0)Config(720,576,0)",
         "a SetClipping(1,2,3,4) b SetClipping(1,2,3,4) Config(720,576,0)Config(720,576,0)",
         "a SetClipping(10,10,10,10) b SetClipping(10,10,10,10) "
         "Config(704,572,0)Config(704,572,0)"},
        {"a saved fifth clipping value is kept", "SetClipping(10,10,10,10,1);",
         "SetClipping(1,2,3,4,1);", "SetClipping(10,10,10,10,1);"},
        {"a saved resize keeps its twelve further values", saved, saved,
         "instance[1].Config(704,572,0,4,3,1,0,0,1,1,720,576,2,0x000000);"},
        {"two values alone", "Config(720,576)", "Config(720,576)", "Config(704,572)"},
        {"case, blanks and longer numbers are other calls",
         "setclipping(10,10,10,10) SetClipping(10,10,10,10 ) SetClipping(10,10,10,100) "
         "Config(720,5760,0) Config(720,576 ,0) Config(7200,576,0)",
         "setclipping(10,10,10,10) SetClipping(10,10,10,10 ) SetClipping(10,10,10,100) "
         "Config(720,5760,0) Config(720,576 ,0) Config(7200,576,0)",
         "setclipping(10,10,10,10) SetClipping(10,10,10,10 ) SetClipping(10,10,10,100) "
         "Config(720,5760,0) Config(720,576 ,0) Config(7200,576,0)"},
        {"a head at the very end is no call", "SetClipping(10,10,10,10", "SetClipping(10,10,10,10",
         "SetClipping(10,10,10,10"},
        {"the empty text", "", "", ""},
    };
    for (const auto& c : cases) {
        // Each text goes through both functions, so the columns that repeat the input also prove
        // that neither function touches the other's placeholder.
        EXPECT_EQ(clipped(c.text), c.clipped) << c.name;
        EXPECT_EQ(sized(c.text), c.sized) << c.name;
    }
    // Replaced text is not searched again, even when it forms a placeholder itself.
    EXPECT_EQ(WithSize("Config(720,576,0)", 720, 576), "Config(720,576,0)");
    // The left value closes the call early and opens another, so the result holds two complete
    // placeholders. A search that went back over inserted text would find them and make the line
    // longer.
    EXPECT_EQ(
        WithClipping("SetClipping(10,10,10,10)", "10,10,10,10)SetClipping(10", "10", "10", "10"),
        "SetClipping(10,10,10,10)SetClipping(10,10,10,10)");
}

// Either placeholder is enough, with or without further values behind it. The same rule on the
// next character applies as for replacing, so a longer number such as 5760 is no match.
TEST(ConfigurationPatch, TellsWhetherAConfigurationHoldsAPlaceholder) {
    const std::pair<const char*, bool> cases[] = {
        {"VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10);", true},
        {"VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10,0);", true},
        {"VirtualDub.video.filters.instance[1].Config(720,576,0);", true},
        {"instance[1].Config(720,576,0,4,3,1,0,0,1,1,720,576,2,0x000000);", true},
        {"VirtualDub.video.filters.instance[0].SetClipping(8,0,8,0);", false},
        {"VirtualDub.video.filters.instance[1].Config(704,576,0);", false},
        {"Config(720,5760,0); SetClipping(10,10,10,100);", false},
        {"", false},
    };
    for (const auto& [configuration, holds] : cases)
        EXPECT_EQ(HoldsPlaceholder(configuration), holds) << configuration;
}

// The number of the failure that step raises, 0 for none.
int FailureNumber(const std::function<int32_t()>& step) {
    // Only Failure is turned into a number. An exception of another type leaves the function and
    // fails the test instead of passing as 0.
    try {
        step();
    } catch (const Failure& failure) {
        return failure.Info().number;
    }
    return 0;
}

// Number 11 stands for a division by zero and 6 for a result outside the 32-bit range. Aspect text
// that is empty or not a number counts as 0, and 0 divided by 0 is reported as 11 too.
TEST(ConfigurationPatch, FailingSteps) {
    EXPECT_EQ(FailureNumber([] { return AspectCorrectedHeight(576, "1", ""); }), 11);
    EXPECT_EQ(FailureNumber([] { return AspectCorrectedHeight(576, "1", "abc"); }), 11);
    EXPECT_EQ(FailureNumber([] { return AspectCorrectedHeight(0, "0", "0"); }), 11);
    // 720 + 3E9 is above 2147483647, so a negative margin can overflow the width.
    EXPECT_EQ(FailureNumber([] { return ResizeWidth("-3E9", "0"); }), 6);
    EXPECT_EQ(FailureNumber([] { return CroppedHeight("1E300", "0"); }), 6);
    // 576 * 1E10 / 1 is a finite double, so it is the conversion to 32 bits that fails here, not
    // the arithmetic.
    EXPECT_EQ(FailureNumber([] { return AspectCorrectedHeight(576, "1E10", "1"); }), 6);
    // The multiplication comes first: dividing first would have kept the height.
    EXPECT_EQ(FailureNumber([] { return AspectCorrectedHeight(576, "1E308", "1E308"); }), 6);
    EXPECT_EQ(FailureNumber([] { return ToInt32(2147483647.5); }), 6); // rounds to 2^31
    // The range is checked after rounding: .4 above the maximum rounds down to the maximum and is
    // accepted.
    EXPECT_EQ(ToInt32(2147483647.4), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ToInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
    // Halves go to the even neighbour for negative numbers as well; rounding away from zero would
    // give -3.
    EXPECT_EQ(ToInt32(-2.5), -2);
    // A NaN compares false with both limits, so a plain check for too small or too large would let
    // it through.
    EXPECT_EQ(FailureNumber([] { return ToInt32(std::nan("")); }), 6);
}

} // namespace
} // namespace kestrova
