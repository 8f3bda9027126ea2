#pragma once

#include "pipeline/video_format.h"

#include <cstdint>
#include <string>
#include <string_view>

// The crop and size patch applied to the user's compressor configuration inside the job
// list. The placeholders "SetClipping(10,10,10,10)" and "Config(720,576,0)" are replaced by
// the title's crop margins and by the frame size that follows from them, from the full frame
// of the title's video and from the aspect ratio. The placeholders stay these texts whatever
// the video's frame: they are markers in the user's file. The size is computed in separate
// steps so that a failing step (a zero aspect input, an overflow) can be answered on its own.
namespace kestrova {

inline constexpr std::string_view kClippingPlaceholder = "SetClipping(10,10,10,10)";
inline constexpr std::string_view kSizePlaceholder = "Config(720,576,0)";

// Every occurrence of from in text replaced by to, left to right; replaced text is not
// searched again.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from,
                                     std::string_view to);

// "SetClipping(left,top,right,bottom)" with the four fields exactly as typed.
[[nodiscard]] std::string ClippingText(const std::string& left, const std::string& top,
                                       const std::string& right, const std::string& bottom);

// A real number to the nearest 32-bit integer, halves to the even neighbour; Overflow outside
// the 32-bit range.
[[nodiscard]] int32_t ToInt32(double value);

// The full frame's width (720 unless the VOB files tell otherwise) less the left and right
// margins.
[[nodiscard]] int32_t ResizeWidth(const std::string& left, const std::string& right,
                                  int32_t fullWidth = kPalFormat.width);

// The full frame's height (576 unless the VOB files tell otherwise) less the top and bottom
// margins.
[[nodiscard]] int32_t CroppedHeight(const std::string& top, const std::string& bottom,
                                    int32_t fullHeight = kPalFormat.height);

// height multiplied by the aspect output and divided by the aspect input; Division by zero
// when the input reads as 0.
[[nodiscard]] int32_t AspectCorrectedHeight(int32_t height, const std::string& AROutput,
                                            const std::string& ARInput);

// height lowered towards zero to a multiple of 4.
[[nodiscard]] int32_t MultipleOf4(int32_t height);

// "Config(width,height,0)".
[[nodiscard]] std::string SizeText(int32_t width, int32_t height);

} // namespace kestrova
