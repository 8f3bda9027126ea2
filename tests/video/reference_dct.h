// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace kestrova::video::testing {

// The 8 × 8 DCT and its inverse in double precision straight from their definition, without
// rounding: the reference of the accuracy test and the transform of the tests' encoder.
// basis[k * 8 + n] = C(k) / 2 × cos((2n + 1) k π / 16).
inline const std::array<double, 64>& Basis() {
    static const std::array<double, 64> basis = [] {
        std::array<double, 64> b{};
        for (size_t k = 0; k < 8; ++k)
            for (size_t n = 0; n < 8; ++n)
                b[k * 8 + n] = (k == 0 ? std::numbers::sqrt2 / 4 : 0.5) *
                               std::cos(static_cast<double>(2 * n + 1) * static_cast<double>(k) *
                                        std::numbers::pi / 16);
        return b;
    }();
    return basis;
}

// One dimension at a time, lines then columns; forward: from samples to coefficients.
inline std::array<double, 64> Separable(const std::array<double, 64>& in, bool forward) {
    const std::array<double, 64>& basis = Basis();
    const auto weight = [&basis, forward](size_t out, size_t at) {
        return forward ? basis[out * 8 + at] : basis[at * 8 + out];
    };
    std::array<double, 64> lines{};
    for (size_t line = 0; line < 8; ++line)
        for (size_t out = 0; out < 8; ++out)
            for (size_t at = 0; at < 8; ++at)
                lines[line * 8 + out] += weight(out, at) * in[line * 8 + at];
    std::array<double, 64> result{};
    for (size_t column = 0; column < 8; ++column)
        for (size_t out = 0; out < 8; ++out)
            for (size_t at = 0; at < 8; ++at)
                result[out * 8 + column] += weight(out, at) * lines[at * 8 + column];
    return result;
}

inline std::array<double, 64> ForwardDct(const std::array<double, 64>& samples) {
    return Separable(samples, true);
}

inline std::array<double, 64> ExactInverseDct(const std::array<double, 64>& coefficients) {
    return Separable(coefficients, false);
}

} // namespace kestrova::video::testing
