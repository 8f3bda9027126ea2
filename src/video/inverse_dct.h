// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace kestrova::video {

// An 8 × 8 block in raster order: coefficients by vertical then horizontal frequency, or
// samples by line then column.
using Block = std::array<int32_t, 64>;

// The two-dimensional inverse DCT of an 8 × 8 block of coefficients, computed in double
// precision as the standard defines it, rounded to the nearest integer and saturated to
// -256 to 255. Exact to the definition, it meets the accuracy that IEEE 1180 asks of a
// decoder's transform; rows of zero coefficients are passed over, which changes nothing.
[[nodiscard]] Block InverseDct(const Block& coefficients);

} // namespace kestrova::video
