// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/number_text.h"

#include "support/error_info.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace kestrova {
namespace {

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

std::string WithoutIgnored(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!IsIgnored(c))
            kept.push_back(c);
    return kept;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double Clamped(double value) {
    constexpr double kMax = std::numeric_limits<double>::max();
    if (std::isinf(value))
        return value > 0 ? kMax : -kMax;
    return value;
}

double RadixInteger(std::string_view digits, int radix) {
    double value = 0;
    for (char c : digits) {
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (radix == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        else
            break;
        if (digit >= radix)
            break;
        value = Clamped(value * radix + digit);
    }
    return value;
}

// The longest prefix of text that has the form [sign] digits [. digits] [exponent].
std::string DecimalPrefix(std::string_view text) {
    std::string number;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    while (i < text.size() && IsDigit(text[i])) {
        number.push_back(text[i++]);
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        number.push_back('.');
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            number.push_back(text[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return {};
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent.push_back(text[j++]);
        bool exponentDigit = false;
        while (j < text.size() && IsDigit(text[j])) {
            exponent.push_back(text[j++]);
            exponentDigit = true;
        }
        if (exponentDigit)
            number += exponent;
    }
    return number;
}

// The exponent e with which a number of DecimalPrefix's form, not zero, has the magnitude
// 0.d... × 10^e (d the first digit that is not 0). Exponents far beyond any double are held
// at a bound that keeps the sum from overflowing.
int64_t DecimalExponent(std::string_view number) {
    constexpr int64_t kBound = int64_t{1} << 40;
    int64_t exponent = 0;
    bool leading = true;   // no digit other than 0 yet
    bool fraction = false; // after the point
    size_t i = number.starts_with('-') ? 1 : 0;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.') {
            fraction = true;
        } else if (leading && number[i] == '0') {
            if (fraction)
                --exponent;
        } else {
            leading = false;
            if (!fraction)
                exponent = std::min(exponent + 1, kBound);
        }
    }
    if (i == number.size())
        return exponent;
    ++i;
    const bool negative = number[i] == '-';
    if (number[i] == '-' || number[i] == '+')
        ++i;
    int64_t written = 0;
    for (; i < number.size(); ++i)
        written = std::min(written * 10 + (number[i] - '0'), kBound);
    return std::clamp(exponent + (negative ? -written : written), -kBound * 2, kBound * 2);
}

} // namespace

double LeadingNumber(std::string_view text) {
    const std::string kept = WithoutIgnored(text);
    if (kept.size() >= 2 && kept[0] == '&') {
        const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(kept[1])));
        if (prefix == 'H')
            return RadixInteger(std::string_view(kept).substr(2), 16);
        if (prefix == 'O')
            return RadixInteger(std::string_view(kept).substr(2), 8);
    }
    const std::string number = DecimalPrefix(kept);
    if (number.empty())
        return 0;
    // strtod reads the decimal point of the C library's locale, which a toolkit may have set
    // to the user's: the point is given to it in that form.
    const std::string_view point = std::localeconv()->decimal_point;
    std::string localised;
    for (const char c : number)
        if (c == '.')
            localised.append(point);
        else
            localised.push_back(c);
    errno = 0;
    const double value = std::strtod(localised.c_str(), nullptr);
    if (errno == ERANGE) {
        // Whether the number is too large or too small for a double is a matter of its
        // magnitude, whatever form it is written in. A small one may still be a double,
        // if not a normal one.
        if (DecimalExponent(number) <= 0)
            return std::isfinite(value) && value != 0 ? value : 0;
        return number[0] == '-' ? -std::numeric_limits<double>::max()
                                : std::numeric_limits<double>::max();
    }
    return value == 0 ? 0 : value; // no "-0"
}

std::string PlainNumberText(double value) {
    if (!std::isfinite(value))
        throw failures::Overflow();
    const double magnitude = std::fabs(value);
    if (value == std::trunc(value) && magnitude < 1e15)
        return std::to_string(static_cast<long long>(value));

    // The fifteen significant digits, rounded, as "d.dddddddddddddde±xx"; the point is the C
    // library locale's, and only the digits are taken.
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string_view scientific(buffer, static_cast<size_t>(length)); // 64 hold them all
    const size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (IsDigit(c))
            digits.push_back(c);
    digits.erase(digits.find_last_not_of('0') + 1); // the value is not 0
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    std::string text = value < 0 ? "-" : "";
    // The form follows the value itself: a value just below 0.0001 whose digits round up to
    // it is still written with an exponent, one just below 10^15 still without.
    if (magnitude >= 1e15 || magnitude < 1e-4) {
        text += digits[0];
        if (digits.size() > 1)
            text.append(".").append(digits, 1);
        text.append("E").append(scientific.substr(e + 1));
    } else if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() < whole)
            digits.append(whole - digits.size(), '0');
        text.append(digits, 0, whole);
        if (digits.size() > whole)
            text.append(".").append(digits, whole);
    } else {
        text.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    }
    return text;
}

} // namespace kestrova
