// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/intra_codes.h"

#include "video/vlc_table.h"

#include <iterator>
#include <vector>

namespace kestrova::video {
namespace {

// Both markers are negative, so neither can equal a packed run and level, which is positive.
// ReadCoefficient has to test for them before it unpacks a code.
constexpr int16_t kEscape = -2;
// Like the escape, this code has no sign bit after it, so ReadCoefficient returns without reading
// one.
constexpr int16_t kEndOfBlock = -3;

// A run and a level in one code value.
constexpr int16_t RunLevel(int run, int level) {
    // The level takes the low 8 bits and the run the bits above: RunLevel(6, 2) is 6 * 256 + 2 =
    // 1538. A level over 255 would spill into the run, and a run over 127 would not fit int16_t.
    // The tables stay within level 40 and run 31; other pairs come through the escape.
    return static_cast<int16_t>(run << 8 | level);
}

// The macroblock escape counts as 34, which no increment is.
constexpr int16_t kMacroblockEscape = 34;

// An increment of 1, the shortest code, is the very next macroblock. The table is built on the
// first call and kept until the program ends, as are the others below. No code is the beginning of
// another, a rule that any change to an entry has to keep, or the bits could be read in two ways.
const VlcTable& AddressIncrements() {
    static const VlcTable table{
        {"1", 1},
        {"011", 2},
        {"010", 3},
        {"0011", 4},
        {"0010", 5},
        {"0001 1", 6},
        {"0001 0", 7},
        {"0000 111", 8},
        {"0000 110", 9},
        {"0000 1011", 10},
        {"0000 1010", 11},
        {"0000 1001", 12},
        {"0000 1000", 13},
        {"0000 0111", 14},
        {"0000 0110", 15},
        {"0000 0101 11", 16},
        {"0000 0101 10", 17},
        {"0000 0101 01", 18},
        {"0000 0101 00", 19},
        {"0000 0100 11", 20},
        {"0000 0100 10", 21},
        {"0000 0100 011", 22},
        {"0000 0100 010", 23},
        {"0000 0100 001", 24},
        {"0000 0100 000", 25},
        {"0000 0011 111", 26},
        {"0000 0011 110", 27},
        {"0000 0011 101", 28},
        {"0000 0011 100", 29},
        {"0000 0011 011", 30},
        {"0000 0011 010", 31},
        {"0000 0011 001", 32},
        {"0000 0011 000", 33},
        {"0000 0001 000", kMacroblockEscape},
    };
    return table;
}

// The magnitude of a motion code; the sign bit follows every code but that of 0.
const VlcTable& MotionCodes() {
    static const VlcTable table{
        {"1", 0},
        {"01", 1},
        {"001", 2},
        {"0001", 3},
        {"0000 11", 4},
        {"0000 101", 5},
        {"0000 100", 6},
        {"0000 011", 7},
        {"0000 0101 1", 8},
        {"0000 0101 0", 9},
        {"0000 0100 1", 10},
        {"0000 0100 01", 11},
        {"0000 0100 00", 12},
        {"0000 0011 11", 13},
        {"0000 0011 10", 14},
        {"0000 0011 01", 15},
        {"0000 0011 00", 16},
    };
    return table;
}

// The value is the number of bits of the DC difference that follows the code; 0 means that none
// follow and the DC value equals its prediction. Sizes 1 and 2 have the shortest codes here, two
// bits each, while size 0 takes three.
const VlcTable& DcSizesLuminance() {
    static const VlcTable table{
        {"100", 0},      {"00", 1},        {"01", 2},           {"101", 3},
        {"110", 4},      {"1110", 5},      {"1111 0", 6},       {"1111 10", 7},
        {"1111 110", 8}, {"1111 1110", 9}, {"1111 1111 0", 10}, {"1111 1111 1", 11},
    };
    return table;
}

// The sizes mean the same as for luminance, but the codes differ: "00" is size 0 here and size 1
// there. Reading a block with the wrong table would therefore take a wrong number of bits and lose
// the place in the stream.
const VlcTable& DcSizesChrominance() {
    static const VlcTable table{
        {"00", 0},
        {"01", 1},
        {"10", 2},
        {"110", 3},
        {"1110", 4},
        {"1111 0", 5},
        {"1111 10", 6},
        {"1111 110", 7},
        {"1111 1110", 8},
        {"1111 1111 0", 9},
        {"1111 1111 10", 10},
        {"1111 1111 11", 11},
    };
    return table;
}

// The codes from 12 bits on that both coefficient tables share, without their sign bit.
constexpr VlcCode kSharedLongCoefficients[] = {
    {"0000 0001 1100", RunLevel(3, 3)},       {"0000 0001 0010", RunLevel(4, 3)},
    {"0000 0001 1110", RunLevel(6, 2)},       {"0000 0001 0101", RunLevel(7, 2)},
    {"0000 0001 0001", RunLevel(8, 2)},       {"0000 0001 1111", RunLevel(17, 1)},
    {"0000 0001 1010", RunLevel(18, 1)},      {"0000 0001 1001", RunLevel(19, 1)},
    {"0000 0001 0111", RunLevel(20, 1)},      {"0000 0001 0110", RunLevel(21, 1)},
    {"0000 0000 1011 0", RunLevel(1, 6)},     {"0000 0000 1010 1", RunLevel(1, 7)},
    {"0000 0000 1010 0", RunLevel(2, 5)},     {"0000 0000 1001 1", RunLevel(3, 4)},
    {"0000 0000 1001 0", RunLevel(5, 3)},     {"0000 0000 1000 1", RunLevel(9, 2)},
    {"0000 0000 1000 0", RunLevel(10, 2)},    {"0000 0000 1111 1", RunLevel(22, 1)},
    {"0000 0000 1111 0", RunLevel(23, 1)},    {"0000 0000 1110 1", RunLevel(24, 1)},
    {"0000 0000 1110 0", RunLevel(25, 1)},    {"0000 0000 1101 1", RunLevel(26, 1)},
    {"0000 0000 0111 11", RunLevel(0, 16)},   {"0000 0000 0111 10", RunLevel(0, 17)},
    {"0000 0000 0111 01", RunLevel(0, 18)},   {"0000 0000 0111 00", RunLevel(0, 19)},
    {"0000 0000 0110 11", RunLevel(0, 20)},   {"0000 0000 0110 10", RunLevel(0, 21)},
    {"0000 0000 0110 01", RunLevel(0, 22)},   {"0000 0000 0110 00", RunLevel(0, 23)},
    {"0000 0000 0101 11", RunLevel(0, 24)},   {"0000 0000 0101 10", RunLevel(0, 25)},
    {"0000 0000 0101 01", RunLevel(0, 26)},   {"0000 0000 0101 00", RunLevel(0, 27)},
    {"0000 0000 0100 11", RunLevel(0, 28)},   {"0000 0000 0100 10", RunLevel(0, 29)},
    {"0000 0000 0100 01", RunLevel(0, 30)},   {"0000 0000 0100 00", RunLevel(0, 31)},
    {"0000 0000 0011 000", RunLevel(0, 32)},  {"0000 0000 0010 111", RunLevel(0, 33)},
    {"0000 0000 0010 110", RunLevel(0, 34)},  {"0000 0000 0010 101", RunLevel(0, 35)},
    {"0000 0000 0010 100", RunLevel(0, 36)},  {"0000 0000 0010 011", RunLevel(0, 37)},
    {"0000 0000 0010 010", RunLevel(0, 38)},  {"0000 0000 0010 001", RunLevel(0, 39)},
    {"0000 0000 0010 000", RunLevel(0, 40)},  {"0000 0000 0011 111", RunLevel(1, 8)},
    {"0000 0000 0011 110", RunLevel(1, 9)},   {"0000 0000 0011 101", RunLevel(1, 10)},
    {"0000 0000 0011 100", RunLevel(1, 11)},  {"0000 0000 0011 011", RunLevel(1, 12)},
    {"0000 0000 0011 010", RunLevel(1, 13)},  {"0000 0000 0011 001", RunLevel(1, 14)},
    {"0000 0000 0001 0011", RunLevel(1, 15)}, {"0000 0000 0001 0010", RunLevel(1, 16)},
    {"0000 0000 0001 0001", RunLevel(1, 17)}, {"0000 0000 0001 0000", RunLevel(1, 18)},
    {"0000 0000 0001 0100", RunLevel(6, 3)},  {"0000 0000 0001 1010", RunLevel(11, 2)},
    {"0000 0000 0001 1001", RunLevel(12, 2)}, {"0000 0000 0001 1000", RunLevel(13, 2)},
    {"0000 0000 0001 0111", RunLevel(14, 2)}, {"0000 0000 0001 0110", RunLevel(15, 2)},
    {"0000 0000 0001 0101", RunLevel(16, 2)}, {"0000 0000 0001 1111", RunLevel(27, 1)},
    {"0000 0000 0001 1110", RunLevel(28, 1)}, {"0000 0000 0001 1101", RunLevel(29, 1)},
    {"0000 0000 0001 1100", RunLevel(30, 1)}, {"0000 0000 0001 1011", RunLevel(31, 1)},
};

// Joins a table's own codes and the shared ones into one list, from which the table is built. The
// order of the entries carries no meaning as long as no code begins another, so an own code must
// not repeat or begin a shared one.
std::vector<VlcCode> WithSharedLongCoefficients(std::initializer_list<VlcCode> own) {
    std::vector<VlcCode> codes(own);
    codes.insert(codes.end(), std::begin(kSharedLongCoefficients),
                 std::end(kSharedLongCoefficients));
    return codes;
}

// The first coefficient table, without sign bits, as intra blocks read it: "11" is a level of
// 1 there, since their first coefficient is the DC one, coded apart.
const VlcTable& CoefficientsTableZero() {
    // With the sign left out, one entry serves both signs: "011" is a run of 1 and a level of 1,
    // and the bit after it makes that level 1 or -1. The entries of 12 and 13 bits listed here are
    // those whose meaning differs from table one, which has shorter codes for the same pairs.
    static const VlcTable table(WithSharedLongCoefficients({
        {"10", kEndOfBlock},
        {"11", RunLevel(0, 1)},
        {"011", RunLevel(1, 1)},
        {"0100", RunLevel(0, 2)},
        {"0101", RunLevel(2, 1)},
        {"0010 1", RunLevel(0, 3)},
        {"0011 1", RunLevel(3, 1)},
        {"0011 0", RunLevel(4, 1)},
        {"0001 10", RunLevel(1, 2)},
        {"0001 11", RunLevel(5, 1)},
        {"0001 01", RunLevel(6, 1)},
        {"0001 00", RunLevel(7, 1)},
        {"0000 110", RunLevel(0, 4)},
        {"0000 100", RunLevel(2, 2)},
        {"0000 111", RunLevel(8, 1)},
        {"0000 101", RunLevel(9, 1)},
        {"0000 01", kEscape},
        {"0010 0110", RunLevel(0, 5)},
        {"0010 0001", RunLevel(0, 6)},
        {"0010 0101", RunLevel(1, 3)},
        {"0010 0100", RunLevel(3, 2)},
        {"0010 0111", RunLevel(10, 1)},
        {"0010 0011", RunLevel(11, 1)},
        {"0010 0010", RunLevel(12, 1)},
        {"0010 0000", RunLevel(13, 1)},
        {"0000 0010 10", RunLevel(0, 7)},
        {"0000 0011 00", RunLevel(1, 4)},
        {"0000 0010 11", RunLevel(2, 3)},
        {"0000 0011 11", RunLevel(4, 2)},
        {"0000 0010 01", RunLevel(5, 2)},
        {"0000 0011 10", RunLevel(14, 1)},
        {"0000 0011 01", RunLevel(15, 1)},
        {"0000 0010 00", RunLevel(16, 1)},
        {"0000 0001 1101", RunLevel(0, 8)},
        {"0000 0001 1000", RunLevel(0, 9)},
        {"0000 0001 0011", RunLevel(0, 10)},
        {"0000 0001 0000", RunLevel(0, 11)},
        {"0000 0001 1011", RunLevel(1, 5)},
        {"0000 0001 0100", RunLevel(2, 4)},
        {"0000 0000 1101 0", RunLevel(0, 12)},
        {"0000 0000 1100 1", RunLevel(0, 13)},
        {"0000 0000 1100 0", RunLevel(0, 14)},
        {"0000 0000 1011 1", RunLevel(0, 15)},
    }));
    return table;
}

// The same bits can mean something else than in table zero: "10" ends a block there but is a level
// of 1 with no run here, where the end is "0110". The escape is "0000 01" in both, so
// ReadCoefficient handles it in one place.
const VlcTable& CoefficientsTableOne() {
    static const VlcTable table(WithSharedLongCoefficients({
        {"0110", kEndOfBlock},
        {"10", RunLevel(0, 1)},
        {"010", RunLevel(1, 1)},
        {"110", RunLevel(0, 2)},
        {"0010 1", RunLevel(2, 1)},
        {"0111", RunLevel(0, 3)},
        {"0011 1", RunLevel(3, 1)},
        {"0001 10", RunLevel(4, 1)},
        {"0011 0", RunLevel(1, 2)},
        {"0001 11", RunLevel(5, 1)},
        {"0000 110", RunLevel(6, 1)},
        {"0000 100", RunLevel(7, 1)},
        {"1110 0", RunLevel(0, 4)},
        {"0000 111", RunLevel(2, 2)},
        {"0000 101", RunLevel(8, 1)},
        {"1111 000", RunLevel(9, 1)},
        {"0000 01", kEscape},
        {"1110 1", RunLevel(0, 5)},
        {"0001 01", RunLevel(0, 6)},
        {"1111 001", RunLevel(1, 3)},
        {"0010 0110", RunLevel(3, 2)},
        {"1111 010", RunLevel(10, 1)},
        {"0010 0001", RunLevel(11, 1)},
        {"0010 0101", RunLevel(12, 1)},
        {"0010 0100", RunLevel(13, 1)},
        {"0001 00", RunLevel(0, 7)},
        {"0010 0111", RunLevel(1, 4)},
        {"1111 1100", RunLevel(2, 3)},
        {"1111 1101", RunLevel(4, 2)},
        {"0000 0010 0", RunLevel(5, 2)},
        {"0000 0010 1", RunLevel(14, 1)},
        {"0000 0011 1", RunLevel(15, 1)},
        {"0000 0011 01", RunLevel(16, 1)},
        {"1111 011", RunLevel(0, 8)},
        {"1111 100", RunLevel(0, 9)},
        {"0010 0011", RunLevel(0, 10)},
        {"0010 0010", RunLevel(0, 11)},
        {"0010 0000", RunLevel(1, 5)},
        {"0000 0011 00", RunLevel(2, 4)},
        {"1111 1010", RunLevel(0, 12)},
        {"1111 1011", RunLevel(0, 13)},
        {"1111 1110", RunLevel(0, 14)},
        {"1111 1111", RunLevel(0, 15)},
    }));
    return table;
}

// Turns the table's own mark for bits that match no code into the one error value that this file's
// functions return; other values pass unchanged.
int Checked(int value) {
    return value == VlcTable::kNoCode ? kInvalid : value;
}

} // namespace

// Each escape adds 33 to the code that ends the loop: two escapes and then the code for 5 give 71.
// A valid result is at least 1, since no table entry is 0.
int MacroblockAddressIncrement(BitReader& bits) {
    int escapes = 0;
    for (;;) {
        const int code = AddressIncrements().Decode(bits);
        if (code == VlcTable::kNoCode)
            return kInvalid;
        // The escape's value of 34 is only a mark and must not reach the sum; a plain code ends
        // the loop here.
        if (code != kMacroblockEscape)
            return escapes + code;
        escapes += 33;
        // The limit is 4224, so 128 escapes pass and the next one, at 4257, is refused. This
        // bounds the loop and the sum when damaged data holds a long row of escapes.
        if (escapes > 33 * 128) // wider than any picture
            return kInvalid;
    }
}

// The codes are short enough to be read as flags: "1" is Intra and "01" is IntraQuant. On "00" the
// result is false, type keeps its old value and both bits are already taken.
bool ReadIntraType(BitReader& bits, IntraType& type) {
    if (bits.ReadFlag()) {
        type = IntraType::Intra;
        return true;
    }
    if (bits.ReadFlag()) {
        type = IntraType::IntraQuant;
        return true;
    }
    return false;
}

// The result runs from -16 to 16, or is kInvalid: "0001" is a magnitude of 3, and a 1 after it
// makes that -3.
int MotionCode(BitReader& bits) {
    const int magnitude = Checked(MotionCodes().Decode(bits));
    // Zero has no sign bit, so reading one would take a bit of the next element. The error value
    // leaves here as well, which relies on kInvalid being negative, and it must lie below -16 to
    // differ from a real code.
    if (magnitude <= 0)
        return magnitude;
    return bits.ReadFlag() ? -magnitude : magnitude;
}

// Takes only the size code; the bits of the difference itself stay in the reader for the caller,
// as they do for chrominance.
int DcSizeLuminance(BitReader& bits) {
    return Checked(DcSizesLuminance().Decode(bits));
}

int DcSizeChrominance(BitReader& bits) {
    return Checked(DcSizesChrominance().Decode(bits));
}

// Reads one run and level, the end of the block or an error. Bits taken before an error are not
// put back, so the reader then stands somewhere inside the damaged data.
Coefficient ReadCoefficient(BitReader& bits, bool tableOne) {
    // Both tables give the same markers and the same packing, so the choice of table matters in
    // this line only.
    const int code = (tableOne ? CoefficientsTableOne() : CoefficientsTableZero()).Decode(bits);
    if (code == VlcTable::kNoCode)
        return {Coefficient::Invalid, 0, 0};
    if (code == kEndOfBlock)
        return {Coefficient::EndOfBlock, 0, 0};
    // An escape spells the pair out for combinations without a code: 6 bits of run, 0 to 63, and
    // then 12 bits of level. The two reads are separate statements because their order is the
    // order in the stream.
    if (code == kEscape) {
        const int run = static_cast<int>(bits.Read(6));
        int level = static_cast<int>(bits.Read(12));
        // The 12 bits are a two's complement number: 4095 becomes -1 and 2049 becomes -2047, while
        // 2047 stays as it is.
        if (level >= 2048)
            level -= 4096;
        // A level of 0 would be no coefficient, and MPEG-2 forbids -2048, which leaves -2047 to
        // 2047 without 0.
        if (level == 0 || level == -2048)
            return {Coefficient::Invalid, 0, 0};
        // The sign is already in the level here, so no sign bit is read as there is for the table
        // codes below.
        return {Coefficient::Level, run, level};
    }
    // Undoes RunLevel: 1538 gives a level of 2 from its low 8 bits and a run of 6 from the rest.
    // The sign bit comes next in the stream, and 1 means negative.
    const int level = code & 0xFF;
    return {Coefficient::Level, code >> 8, bits.ReadFlag() ? -level : level};
}

} // namespace kestrova::video
