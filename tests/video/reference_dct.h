#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace kestrova::video::testing {

// The 8 × 8 DCT and its inverse in double precision straight from their definition, without
// rounding: the reference of the accuracy test and the transform of the tests' encoder.
inline double Basis(size_t frequency, size_t sample) {
    static const std::array<double, 64> basis = [] {
        std::array<double, 64> b{};
        for (size_t k = 0; k < 8; ++k)
            for (size_t n = 0; n < 8; ++n)
                b[k * 8 + n] = (k == 0 ? std::numbers::sqrt2 / 4 : 0.5) *
                               std::cos(static_cast<double>(2 * n + 1) * static_cast<double>(k) *
                                        std::numbers::pi / 16);
        return b;
    }();
    return basis[frequency * 8 + sample];
}

inline std::array<double, 64> ForwardDct(const std::array<double, 64>& samples) {
    std::array<double, 64> coefficients{};
    for (size_t v = 0; v < 8; ++v)
        for (size_t u = 0; u < 8; ++u) {
            double sum = 0;
            for (size_t y = 0; y < 8; ++y)
                for (size_t x = 0; x < 8; ++x)
                    sum += Basis(v, y) * Basis(u, x) * samples[y * 8 + x];
            coefficients[v * 8 + u] = sum;
        }
    return coefficients;
}

inline std::array<double, 64> ExactInverseDct(const std::array<double, 64>& coefficients) {
    std::array<double, 64> samples{};
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x) {
            double sum = 0;
            for (size_t v = 0; v < 8; ++v)
                for (size_t u = 0; u < 8; ++u)
                    sum += Basis(v, y) * Basis(u, x) * coefficients[v * 8 + u];
            samples[y * 8 + x] = sum;
        }
    return samples;
}

} // namespace kestrova::video::testing
