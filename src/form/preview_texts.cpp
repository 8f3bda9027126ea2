#include "form/preview_texts.h"

#include "form/run_caption.h"
#include "pipeline/configuration_patch.h"
#include "support/error_info.h"
#include "video/sample_aspect.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

namespace kestrova::form {
namespace {

// A number with at most that many decimals, trailing zeros left out, with "." whatever the
// user's regional settings.
std::string Decimal(double value, int decimals) {
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::fixed, decimals)
                         .ptr;
    std::string written(text.data(), end);
    if (written.find('.') != std::string::npos) {
        while (written.back() == '0')
            written.pop_back();
        if (written.back() == '.')
            written.pop_back();
    }
    return written;
}

constexpr const char* kTimes = " \u00D7 ";
constexpr const char* kMinus = "\u2212";

} // namespace

std::string AspectText(video::Ratio aspect) {
    if (aspect.numerator < 100 && aspect.denominator < 100)
        return std::to_string(aspect.numerator) + ":" + std::to_string(aspect.denominator);
    return Decimal(aspect.Value(), 2) + ":1";
}

std::string FrameRateText(video::Ratio rate) {
    return Decimal(rate.Value(), 3) + " fps";
}

AspectPair AspectFromStream(const video::Picture& title) {
    const video::Ratio sample = video::SampleAspect(title.width, title.height, title.displayAspect);
    return {sample.numerator, sample.denominator};
}

std::string OutputLine(const video::Picture& title, const VideoFormat& runFormat,
                       const SizeBoxes& boxes) {
    const std::string source = std::to_string(title.width) + kTimes + std::to_string(title.height) +
                               ", " + AspectText(title.displayAspect) + ", " +
                               FrameRateText(title.frameRate) + " \u2192 ";
    int32_t width = 0;
    int32_t cropped = 0;
    int32_t height = 0;
    try {
        width = ResizeWidth(boxes.left, boxes.right, runFormat.width);
        cropped = CroppedHeight(boxes.top, boxes.bottom, runFormat.height);
        height = MultipleOf4(AspectCorrectedHeight(cropped, boxes.AROutput, boxes.ARInput));
    } catch (const Failure& failure) {
        return source + "no output size (" + failure.Info().description + ")";
    }
    std::string line =
        source + std::to_string(width) + kTimes + std::to_string(height) + " after crop and resize";
    if (width <= 0 || height <= 0 || cropped <= 0)
        return line;
    // Width is never scaled: the shape is right when the height is the cropped height over
    // the sample aspect.
    const double sample =
        video::SampleAspect(title.width, title.height, title.displayAspect).Value();
    const double error = static_cast<double>(cropped) / (height * sample) - 1;
    const double percent = std::round(error * 1000) / 10;
    std::string number = Decimal(std::abs(percent), 1);
    if (number.find('.') == std::string::npos)
        number += ".0";
    const char* sign = percent < 0 ? kMinus : percent > 0 ? "+" : "";
    return line + " (aspect error " + sign + number + " %)";
}

std::string PositionText(const video::Picture& picture, std::optional<int64_t> firstFrame) {
    if (!picture.frame || !firstFrame || *picture.frame < *firstFrame)
        return "Frame not known";
    const int64_t frame = *picture.frame - *firstFrame;
    const auto seconds =
        static_cast<int64_t>(static_cast<double>(frame) / picture.frameRate.Value());
    return "Frame " + std::to_string(frame) + ", " + ElapsedText(std::chrono::seconds(seconds));
}

std::string DetectionText(const video::BorderProposal& proposal) {
    const std::string counted =
        std::to_string(proposal.kept) + " of " + std::to_string(proposal.samples) + " samples kept";
    if (!proposal.margins)
        return "No borders proposed: " + counted + ", at least " +
               std::to_string(video::kBorderRules.leastKept) +
               " needed (the others are dark scenes, fades or credits).";
    const video::Margins& m = *proposal.margins;
    std::string text = "Borders left " + std::to_string(m[video::Left]) + ", top " +
                       std::to_string(m[video::Top]) + ", right " +
                       std::to_string(m[video::Right]) + ", bottom " +
                       std::to_string(m[video::Bottom]) + " from " + counted;
    if (proposal.kept < proposal.samples)
        text += " (the others dark)";
    static constexpr std::array<const char*, 4> kEdges{"left", "top", "right", "bottom"};
    for (size_t edge = 0; edge < 4; ++edge) {
        if (proposal.keptBar[edge])
            text += std::string(". Kept the ") + kEdges[edge] +
                    " bar: some samples show picture in it, such as subtitles";
        else if (proposal.mixedFraming[edge])
            text += std::string(". Mixed framing at the ") + kEdges[edge] +
                    ": the smallest margin kept";
    }
    return text + ".";
}

} // namespace kestrova::form
