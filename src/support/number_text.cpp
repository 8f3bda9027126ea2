#include "support/number_text.h"

#include "support/error_info.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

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
    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves value alone here: tell overflow from underflow by the exponent.
        const auto e = number.find('e');
        const bool tiny = e != std::string::npos && number.compare(e, 2, "e-") == 0;
        if (tiny)
            return 0;
        return number[0] == '-' ? -std::numeric_limits<double>::max()
                                : std::numeric_limits<double>::max();
    }
    (void)end;
    return value == 0 ? 0 : value; // no "-0"
}

std::string PlainNumberText(double value) {
    if (!std::isfinite(value))
        throw failures::Overflow();
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    (void)error; // 64 characters hold every double in this form
    std::string text(buffer, end);
    const auto e = text.find('e');
    if (e != std::string::npos)
        text[e] = 'E';
    return text;
}

} // namespace kestrova
