// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/preview_texts.h"

#include "form/run_caption.h"
#include "pipeline/configuration_patch.h"
#include "support/error_info.h"
#include "support/joined_text.h"
#include "support/number_text.h"
#include "video/sample_aspect.h"

#include <array>
#include <chrono>
#include <cmath>

namespace kestrova::form {
namespace {

// A number with at most that many decimals, trailing zeros left out, with "." whatever the
// user's regional settings. In integers: the library's formatting of floating-point numbers
// would add its tables to the program.
std::string Decimal(double value, int decimals) {
    // 30000/1001 with 3 decimals scales to 29970, which splits into 29 and 970 and is written
    // "29.97".
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const int64_t scaled = std::llround(std::abs(value) * static_cast<double>(scale));
    // The sign depends on the rounded value too, so that -0.04 with one decimal reads "0" and not
    // "-0".
    std::string written = Joined({value < 0 && scaled != 0 ? "-" : "", Digits(scaled / scale)});
    if (decimals <= 0)
        return written;
    std::string fraction = Digits(scaled % scale);
    // The remainder has lost its leading zeros: 2.05 with 2 decimals leaves 5, which must become
    // "05" or the result would read 2.5. The remainder is below scale, so it has no more than
    // decimals digits and the count cannot go negative.
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? written : Joined({written, ".", fraction});
}

constexpr const char* kTimes = " \u00D7 ";
constexpr const char* kMinus = "\u2212";

} // namespace

std::string Digits(int64_t value) {
    // The conversion to double is exact for magnitudes up to 2^53.
    return PlainNumberText(static_cast<double>(value));
}

std::string AspectText(video::Ratio aspect) {
    // Both terms must be below 100 for the plain form: 16:9 stays as it is, 221:100 turns into
    // "2.21:1".
    if (aspect.numerator < 100 && aspect.denominator < 100)
        return Joined({Digits(aspect.numerator), ":", Digits(aspect.denominator)});
    return Joined({Decimal(aspect.Value(), 2), ":1"});
}

std::string FrameRateText(video::Ratio rate) {
    return Joined({Decimal(rate.Value(), 3), " fps"});
}

AspectPair AspectFromStream(const video::Picture& title) {
    const video::Ratio sample = video::SampleAspect(title.width, title.height, title.displayAspect);
    return {sample.numerator, sample.denominator};
}

std::string OutputLine(const video::Picture& title, const VideoFormat& runFormat,
                       const SizeBoxes& boxes) {
    const std::string source =
        Joined({Digits(title.width), kTimes, Digits(title.height), ", ",
                AspectText(title.displayAspect), ", ", FrameRateText(title.frameRate), " \u2192 "});
    int32_t width = 0;
    int32_t cropped = 0;
    int32_t height = 0;
    // The boxes hold the user's text, and a Failure from one of these steps becomes part of the
    // line instead of leaving the function. The steps run in order, so the first one to fail is
    // the one told.
    try {
        width = ResizeWidth(boxes.left, boxes.right, runFormat.width);
        cropped = CroppedHeight(boxes.top, boxes.bottom, runFormat.height);
        height = MultipleOf4(AspectCorrectedHeight(cropped, boxes.AROutput, boxes.ARInput));
    } catch (const Failure& failure) {
        return Joined({source, "no output size (", failure.Info().description, ")"});
    }
    std::string line =
        Joined({source, Digits(width), kTimes, Digits(height), " after crop and resize"});
    // The size is still shown, but without the error: a zero height would be a divisor below.
    if (width <= 0 || height <= 0 || cropped <= 0)
        return line;
    // Width is never scaled: the shape is right when the height is the cropped height over
    // the sample aspect.
    const double sample =
        video::SampleAspect(title.width, title.height, title.displayAspect).Value();
    // Positive when the output is too flat, negative when it is too tall. With 576 cropped lines,
    // a sample aspect of 1.5 and a height of 380, 576 / 570 - 1 is 0.0105, which rounds to 1.1 %.
    const double error = static_cast<double>(cropped) / (height * sample) - 1;
    const double percent = std::round(error * 1000) / 10;
    // The sign is chosen from the rounded percentage and written apart from the digits, so an
    // error of 0.03 % shows as 0.0 without a sign.
    const std::string number = Decimal(std::abs(percent), 1);
    const char* sign = percent < 0 ? kMinus : percent > 0 ? "+" : "";
    // Decimal drops a trailing zero, so a whole number gets its ".0" back here and one decimal is
    // shown whatever the value.
    return Joined({line, " (aspect error ", sign, number,
                   number.find('.') == std::string::npos ? ".0" : "", " %)"});
}

std::string PositionText(const video::Picture& picture, std::optional<int64_t> firstFrame) {
    // A picture that lies before the title's first frame counts as unknown too, which keeps the
    // difference below from being negative.
    if (!picture.frame || !firstFrame || *picture.frame < *firstFrame)
        return "Frame not known";
    const int64_t frame = *picture.frame - *firstFrame;
    // Cut down to whole seconds, not rounded: frame 1234 at 25 fps is 49.36 s and reads 0:00:49.
    const auto seconds =
        static_cast<int64_t>(static_cast<double>(frame) / picture.frameRate.Value());
    return Joined({"Frame ", Digits(frame), ", ", ElapsedText(std::chrono::seconds(seconds))});
}

std::string DetectionText(const video::BorderProposal& proposal) {
    const std::string counted =
        Joined({Digits(proposal.kept), " of ", Digits(proposal.samples), " samples kept"});
    // Without margins there is nothing to list, so the text gives the count reached and the least
    // count needed, and the code below may dereference margins.
    if (!proposal.margins)
        return Joined({"No borders proposed: ", counted, ", at least ",
                       Digits(video::kBorderRules.leastKept),
                       " needed (the others are dark scenes, fades or credits)."});
    const video::Margins& m = *proposal.margins;
    std::string text =
        Joined({"Borders left ", Digits(m[video::Left]), ", top ", Digits(m[video::Top]),
                ", right ", Digits(m[video::Right]), ", bottom ", Digits(m[video::Bottom]),
                " from ", counted, proposal.kept < proposal.samples ? " (the others dark)" : ""});
    // Indexed together with keptBar and mixedFraming, so the names must stay in the order of those
    // arrays.
    static constexpr std::array<const char*, 4> kEdges{"left", "top", "right", "bottom"};
    for (size_t edge = 0; edge < 4; ++edge) {
        // An edge gets one remark at the most: a kept bar takes precedence over mixed framing. The
        // full stop is added after the loop, which is why each remark begins with one and ends
        // without.
        if (proposal.keptBar[edge])
            text = Joined({text, ". Kept the ", kEdges[edge],
                           " bar: some samples show picture in it, such as subtitles"});
        else if (proposal.mixedFraming[edge])
            text = Joined(
                {text, ". Mixed framing at the ", kEdges[edge], ": the smallest margin kept"});
    }
    return Joined({text, "."});
}

} // namespace kestrova::form
