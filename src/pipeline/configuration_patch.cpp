// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/configuration_patch.h"

#include "support/error_info.h"
#include "support/number_text.h"

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

// The length of the placeholder call that begins at at, its head and the ")" or "," after it;
// 0 when none begins there.
size_t PlaceholderAt(std::string_view text, size_t at, std::string_view head) {
    // A head that ends the text has no character after it to judge and is no placeholder; testing
    // this first keeps the read below inside the text.
    if (text.compare(at, head.size(), head) != 0 || at + head.size() >= text.size())
        return 0;
    const char next = text[at + head.size()];
    // The next character shows that the last number is complete: "Config(720,576,0)" matches,
    // while "Config(720,5760)" has a "0" there and gives 0.
    return next == ')' || next == ',' ? head.size() : 0;
}

// Every placeholder with that head replaced by replacement, which takes the head's place and
// leaves what follows it; replaced text is not searched again.
std::string ReplacePlaceholders(std::string_view text, std::string_view head,
                                const std::string& replacement) {
    std::string replaced;
    replaced.reserve(text.size());
    // Everything before start is already in the result; found is the next candidate.
    size_t start = 0;
    size_t found = text.find(head);
    while (found != std::string_view::npos) {
        const size_t length = PlaceholderAt(text, found, head);
        if (length == 0) {
            // start stays where it is, so the rejected head is copied later along with the text
            // around it.
            found = text.find(head, found + 1);
            continue;
        }
        // length covers the head alone, so the ")" or "," after it is copied with the following
        // text.
        replaced.append(text, start, found - start).append(replacement);
        start = found + length;
        found = text.find(head, start);
    }
    replaced.append(text, start);
    return replaced;
}

} // namespace

std::string WithClipping(std::string_view text, const std::string& left, const std::string& top,
                         const std::string& right, const std::string& bottom) {
    // The call is left open because its end is still in the text: margins 8, 0, 8, 0 turn
    // "SetClipping(10,10,10,10,0)" into "SetClipping(8,0,8,0,0)".
    return ReplacePlaceholders(text, kClippingPlaceholder,
                               "SetClipping(" + left + "," + top + "," + right + "," + bottom);
}

std::string WithSize(std::string_view text, int32_t width, int32_t height) {
    return ReplacePlaceholders(text, kSizePlaceholder,
                               "Config(" + PlainNumberText(width) + "," + PlainNumberText(height));
}

bool HoldsPlaceholder(std::string_view configuration) {
    // Uses the same test as the replacement, so true means that WithClipping or WithSize would
    // find a call to replace.
    for (std::string_view head : {kClippingPlaceholder, kSizePlaceholder})
        for (size_t found = configuration.find(head); found != std::string_view::npos;
             found = configuration.find(head, found + 1))
            if (PlaceholderAt(configuration, found, head) != 0)
                return true;
    return false;
}

int32_t ToInt32(double value) {
    const double rounded = std::nearbyint(value); // the default rounding takes halves to even
    // Written as a negated range test so that NaN, for which both comparisons are false, overflows
    // too.
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max()))
        throw failures::Overflow();
    return static_cast<int32_t>(rounded);
}

int32_t ResizeWidth(const std::string& left, const std::string& right, int32_t fullWidth) {
    // Rounded once, after both margins are taken off: 720 less 8.5 and 8 is 703.5, which gives
    // 704. Margins wider than the frame give a negative width.
    return ToInt32(fullWidth - LeadingNumber(left) - LeadingNumber(right));
}

int32_t CroppedHeight(const std::string& top, const std::string& bottom, int32_t fullHeight) {
    return ToInt32(fullHeight - LeadingNumber(top) - LeadingNumber(bottom));
}

int32_t AspectCorrectedHeight(int32_t height, const std::string& AROutput,
                              const std::string& ARInput) {
    const double input = LeadingNumber(ARInput);
    if (input == 0)
        throw failures::DivisionByZero();
    // Only the final quotient is rounded: 560 with output 4 and input 5 gives 448.
    return ToInt32(height * LeadingNumber(AROutput) / input);
}

int32_t MultipleOf4(int32_t height) {
    // The remainder has the sign of height, so 430 becomes 428 and -430 becomes -428.
    return height - height % 4;
}

} // namespace kestrova
