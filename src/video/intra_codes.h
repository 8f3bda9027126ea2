// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/bit_reader.h"

namespace kestrova::video {

// The variable-length codes that intra pictures are made of: those of the macroblock's address
// and type, of its concealment motion vectors, and of its blocks' coefficients. Each reads
// one code and moves the reader past it; kInvalid, when the bits begin no code of the table,
// marks a damaged stream.
inline constexpr int kInvalid = -1000;

// The distance from the previous macroblock, each macroblock escape before the code adding 33.
[[nodiscard]] int MacroblockAddressIncrement(BitReader& bits);

// The type of a macroblock of an intra picture: whether a new quantiser scale follows.
enum class IntraType { Intra, IntraQuant };
// False for a code of no intra macroblock type.
[[nodiscard]] bool ReadIntraType(BitReader& bits, IntraType& type);

// A motion code, -16 to 16.
[[nodiscard]] int MotionCode(BitReader& bits);

// The size in bits of a block's DC differential, 0 to 11.
[[nodiscard]] int DcSizeLuminance(BitReader& bits);
[[nodiscard]] int DcSizeChrominance(BitReader& bits);

// One AC coefficient of an intra block: a run of zeros and a signed level, or the end of the
// block. The escape code's run and level are read too; a level of 0 or -2048 after an escape
// is invalid. tableOne: the second code table, chosen by the picture's intra VLC format.
struct Coefficient {
    enum Kind { Level, EndOfBlock, Invalid } kind;
    int run;
    int level;
};
[[nodiscard]] Coefficient ReadCoefficient(BitReader& bits, bool tableOne);

} // namespace kestrova::video
