// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/indexer_output.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kestrova {
namespace {

// Reads the indexer's progress in both of its forms and keeps the highest share seen. Bracketed
// per cents are taken from a segment while it grows, as soon as the closing "%]" is there. Bare
// numbers are taken only from ended segments, because a growing "1" could still become "10" or
// "100".
constexpr std::string_view kBracketed = "DGIndex: [";

// The number between "DGIndex: [" and "%]", once both have arrived; -1 otherwise.
double BracketedPercent(std::string_view segment) {
    if (segment.substr(0, kBracketed.size()) != kBracketed)
        return -1;
    const std::string_view rest = segment.substr(kBracketed.size());
    const size_t close = rest.find("%]");
    // At most eight characters may stand before the "%]", enough for "100.00"; longer text is not
    // taken for a per cent.
    if (close == std::string_view::npos || close == 0 || close > 8)
        return -1;
    const std::string number(rest.substr(0, close));
    // strtod would also accept signs, exponents and words such as "inf" or "nan", so only digits
    // and points are let through.
    if (number.find_first_not_of("0123456789.") != std::string::npos)
        return -1;
    return std::strtod(number.c_str(), nullptr);
}

// A line that holds nothing but a whole number from 0 to 100, blanks around it allowed.
int BarePercent(std::string_view segment) {
    const size_t first = segment.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return -1;
    const size_t last = segment.find_last_not_of(' ');
    const std::string_view digits = segment.substr(first, last - first + 1);
    const int value = LeadingPercent(digits, "");
    // Comparing lengths turns away anything beyond the plain number: "12 files" has 8 characters
    // against 2 for "12", and "007" has 3 against 1.
    if (value < 0 || value > 100 || std::to_string(value).size() != digits.size())
        return -1;
    return value;
}

} // namespace

void IndexerOutput::Feed(std::string_view piece) {
    lines_.Feed(
        piece, [this](std::string_view segment, bool) { Ended(segment); },
        [this](std::string_view segment, bool) { Grew(segment); });
}

void IndexerOutput::Ended(std::string_view segment) {
    const int value = BarePercent(segment);
    if (value >= 0)
        fraction_ = std::max(fraction_.value_or(0), value / 100.0);
}

void IndexerOutput::Grew(std::string_view segment) {
    const double value = BracketedPercent(segment);
    if (value >= 0)
        fraction_ = std::max(fraction_.value_or(0), std::min(value, 100.0) / 100.0);
}

} // namespace kestrova
