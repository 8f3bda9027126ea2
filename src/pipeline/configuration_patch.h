// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"

#include <cstdint>
#include <string>
#include <string_view>

// The crop and size patch applied to the user's compressor configuration inside the job
// list. A crop placeholder is a call that begins "SetClipping(10,10,10,10" and a size
// placeholder one that begins "Config(720,576", each followed by ")" (the form written by
// hand, "SetClipping(10,10,10,10)" and "Config(720,576,0)") or by "," and further values
// (VirtualDub from its version 1.9.3 on saves a fifth clipping value and the resize filter
// with 14 values). The margins and the size take the placeholder's first values; further
// values are kept as written. The placeholders stay these texts whatever the video's frame:
// they are markers in the user's file. The size is computed in separate steps so that a
// failing step (a zero aspect input, an overflow) can be answered on its own.
namespace kestrova {

inline constexpr std::string_view kClippingPlaceholder = "SetClipping(10,10,10,10";
inline constexpr std::string_view kSizePlaceholder = "Config(720,576";

// Every crop placeholder in text, left to right, with the four fields exactly as typed in
// place of its four margins.
[[nodiscard]] std::string WithClipping(std::string_view text, const std::string& left,
                                       const std::string& top, const std::string& right,
                                       const std::string& bottom);

// Every size placeholder in text, left to right, with width and height in place of its first
// two values.
[[nodiscard]] std::string WithSize(std::string_view text, int32_t width, int32_t height);

// True when the configuration holds a crop or a size placeholder.
[[nodiscard]] bool HoldsPlaceholder(std::string_view configuration);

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

} // namespace kestrova
