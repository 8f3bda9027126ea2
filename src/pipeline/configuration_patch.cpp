#include "pipeline/configuration_patch.h"

#include "support/error_info.h"
#include "support/number_text.h"

#include <cmath>
#include <limits>

namespace kestrova {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    replaced.reserve(text.size());
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        replaced.append(text, start, found - start).append(to);
        start = found + from.size();
    }
    replaced.append(text, start);
    return replaced;
}

std::string ClippingText(const std::string& left, const std::string& top, const std::string& right,
                         const std::string& bottom) {
    return "SetClipping(" + left + "," + top + "," + right + "," + bottom + ")";
}

int32_t ToInt32(double value) {
    const double rounded = std::nearbyint(value); // the default rounding takes halves to even
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max()))
        throw failures::Overflow();
    return static_cast<int32_t>(rounded);
}

int32_t ResizeWidth(const std::string& left, const std::string& right, int32_t fullWidth) {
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
    return ToInt32(height * LeadingNumber(AROutput) / input);
}

int32_t MultipleOf4(int32_t height) {
    return height - height % 4;
}

std::string SizeText(int32_t width, int32_t height) {
    return "Config(" + PlainNumberText(width) + "," + PlainNumberText(height) + ",0)";
}

} // namespace kestrova
