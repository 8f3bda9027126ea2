// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <numeric>

namespace kestrova::video {

// A positive fraction in lowest terms.
struct Ratio {
    int64_t numerator = 0;
    int64_t denominator = 1;
    friend bool operator==(const Ratio&, const Ratio&) = default;

    [[nodiscard]] double Value() const {
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    }
};

// numerator / denominator in lowest terms; both must be positive.
[[nodiscard]] constexpr Ratio Reduced(int64_t numerator, int64_t denominator) {
    const int64_t divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

} // namespace kestrova::video
