// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/inverse_dct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova::video {
namespace {

// basis[k][n] = C(k) / 2 × cos((2n + 1) k π / 16), C(0) = 1/√2 and C(k) = 1 otherwise.
using Basis = std::array<std::array<double, 8>, 8>;

const Basis& Cosines() {
    static const Basis basis = [] {
        Basis b{};
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n) {
                const double scale = k == 0 ? std::numbers::sqrt2 / 4 : 0.5;
                b[static_cast<size_t>(k)][static_cast<size_t>(n)] =
                    scale * std::cos((2 * n + 1) * k * std::numbers::pi / 16);
            }
        return b;
    }();
    return basis;
}

// To the nearest integer, halves upwards, as floor(x + 0.5) but without a call: the offset
// keeps every value the transform can give positive, where conversion truncates.
int32_t Rounded(double value) {
    constexpr double kOffset = 65536;
    return static_cast<int32_t>(value + (kOffset + 0.5)) - static_cast<int32_t>(kOffset);
}

} // namespace

Block InverseDct(const Block& coefficients) {
    const Basis& c = Cosines();
    // Each line of coefficients transformed along the line first, then the columns; a line
    // without coefficients adds nothing to the columns.
    std::array<std::array<double, 8>, 8> lines{};
    std::array<size_t, 8> used{};
    size_t usedCount = 0;
    for (size_t v = 0; v < 8; ++v) {
        const int32_t* line = &coefficients[v * 8];
        if (std::all_of(line, line + 8, [](int32_t f) { return f == 0; }))
            continue;
        used[usedCount++] = v;
        for (size_t u = 0; u < 8; ++u) {
            if (line[u] == 0)
                continue;
            for (size_t x = 0; x < 8; ++x)
                lines[v][x] += c[u][x] * line[u];
        }
    }
    Block samples{};
    // The DC coefficient alone, as flat parts of a picture have it, gives one value, the
    // same that the sums below would give for every sample.
    if (std::all_of(coefficients.begin() + 1, coefficients.end(),
                    [](int32_t f) { return f == 0; })) {
        samples.fill(std::clamp(Rounded(c[0][0] * lines[0][0]), -256, 255));
        return samples;
    }
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x) {
            double sum = 0;
            for (size_t i = 0; i < usedCount; ++i)
                sum += c[used[i]][y] * lines[used[i]][x];
            samples[y * 8 + x] = std::clamp(Rounded(sum), -256, 255);
        }
    return samples;
}

} // namespace kestrova::video
