// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/inverse_dct.h"

#include "video/reference_dct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kestrova::video {
namespace {

// The pseudo-random numbers of IEEE 1180-1990, uniform from -low to high.
class Ieee1180Random {
public:
    // Takes low as a positive number. The masked state divided by 2^31 - 1 stays below 1, so
    // truncation gives 0 to low + high before low is taken off. With 256 and 255 the first state,
    // 1103527590, scales to 263.1 and returns 7.
    int32_t Next(int32_t low, int32_t high) {
        state_ = state_ * 1103515245u + 12345u;
        const double x = static_cast<double>(state_ & 0x7FFFFFFEu) / 2147483647.0 *
                         static_cast<double>(low + high + 1);
        return static_cast<int32_t>(x) - low;
    }

private:
    uint32_t state_ = 1;
};

// The procedure of IEEE 1180-1990: for each range of samples and sign, 10000 random blocks
// are transformed forward in double precision, rounded and clipped to the coefficients'
// range, and the transform under test is held to the double-precision inverse.
TEST(InverseDct, MeetsIeee1180) {
    struct Range {
        int32_t low, high, sign;
    };
    const Range ranges[] = {{256, 255, 1},  {5, 5, 1},  {300, 300, 1},
                            {256, 255, -1}, {5, 5, -1}, {300, 300, -1}};
    constexpr int kBlocks = 10000;
    for (const Range& range : ranges) {
        SCOPED_TRACE("samples from -" + std::to_string(range.low) + " to " +
                     std::to_string(range.high) + ", sign " + std::to_string(range.sign));
        // Starting afresh for each range repeats the sequence, so the ranges of sign -1 test the
        // exact negatives of the earlier blocks.
        Ieee1180Random random;
        std::array<double, 64> errorSum{};
        std::array<double, 64> squareSum{};
        int peak = 0;
        for (int block = 0; block < kBlocks; ++block) {
            std::array<double, 64> samples{};
            for (double& sample : samples)
                sample = range.sign * random.Next(range.low, range.high);
            const std::array<double, 64> forward = testing::ForwardDct(samples);
            Block coefficients{};
            std::array<double, 64> rounded{};
            for (size_t i = 0; i < 64; ++i) {
                // Both inverses receive these same rounded coefficients, so the loss from rounding
                // here does not count as an error of the transform under test.
                rounded[i] = std::clamp(std::floor(forward[i] + 0.5), -2048.0, 2047.0);
                coefficients[i] = static_cast<int32_t>(rounded[i]);
            }
            const std::array<double, 64> exact = testing::ExactInverseDct(rounded);
            const Block tested = InverseDct(coefficients);
            for (size_t i = 0; i < 64; ++i) {
                // Rounded and clipped to whole samples like the tested output, so that the error
                // is a whole number.
                const double reference = std::clamp(std::floor(exact[i] + 0.5), -256.0, 255.0);
                const double error = tested[i] - reference;
                // Signed errors cancel unless the transform leans one way; the squares below catch
                // errors that cancel here.
                errorSum[i] += error;
                squareSum[i] += error * error;
                peak = std::max(peak, static_cast<int>(std::abs(error)));
            }
        }
        EXPECT_LE(peak, 1);
        double allErrors = 0;
        double allSquares = 0;
        for (size_t i = 0; i < 64; ++i) {
            // Limits for each of the 64 positions, so that one poor position cannot hide in the
            // average: over 10000 blocks the squares may add up to 600 and the signed errors to
            // 150.
            EXPECT_LE(squareSum[i] / kBlocks, 0.06) << "sample " << i;
            EXPECT_LE(std::abs(errorSum[i]) / kBlocks, 0.015) << "sample " << i;
            allErrors += errorSum[i];
            allSquares += squareSum[i];
        }
        // Stricter limits over all 640000 samples: squares up to 12800, signed errors up to 960.
        EXPECT_LE(allSquares / (64.0 * kBlocks), 0.02);
        EXPECT_LE(std::abs(allErrors) / (64.0 * kBlocks), 0.0015);
    }
}

TEST(InverseDct, ZeroGivesZeroAndExtremesSaturate) {
    EXPECT_EQ(InverseDct(Block{}), Block{});
    Block dc{};
    dc[0] = 2047; // a mean of 255.9 before saturation
    Block white{};
    white.fill(255);
    EXPECT_EQ(InverseDct(dc), white);
    // -2048 / 8 is exactly -256, the lowest sample, so this end is reached without clipping.
    dc[0] = -2048;
    Block black{};
    black.fill(-256);
    EXPECT_EQ(InverseDct(dc), black);
}

} // namespace
} // namespace kestrova::video
