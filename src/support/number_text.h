// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// Reads the leading decimal number of a text, as the job's number fields are read: blanks,
// tabs and line feeds anywhere are ignored; a sign, digits with one optional "." and an
// optional exponent ("E" or "D"); "&H" and "&O" start a hexadecimal or octal integer.
// Reading stops at the first character that cannot continue the number; no number gives 0.
// Never fails: a value too large for a double is held at its largest magnitude, one too
// small for it is 0, decided by the value, not by how its exponent is written.
[[nodiscard]] double LeadingNumber(std::string_view text);

// Writes a number into generated text: integers below 10^15 as plain digits, anything else
// with up to 15 significant digits, in exponent form (1E+15, 1E-05) at 10^15 and above and
// below 0.0001, the value itself deciding, before any rounding. The decimal point is always ".",
// because other programs parse the result. Raises Overflow for a value that is not finite.
[[nodiscard]] std::string PlainNumberText(double value);

} // namespace kestrova
