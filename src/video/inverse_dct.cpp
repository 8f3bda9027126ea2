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
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x) {
            double sum = 0;
            for (size_t i = 0; i < usedCount; ++i)
                sum += c[used[i]][y] * lines[used[i]][x];
            const double rounded = std::floor(sum + 0.5);
            samples[y * 8 + x] = static_cast<int32_t>(std::clamp(rounded, -256.0, 255.0));
        }
    return samples;
}

} // namespace kestrova::video
