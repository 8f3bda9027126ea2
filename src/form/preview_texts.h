// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"
#include "video/border_detection.h"
#include "video/picture.h"
#include "video/ratio.h"

#include <cstdint>
#include <optional>
#include <string>

// The lines of text the preview window shows.
namespace kestrova::form {

// An integer's digits, written by the rule every number the program writes follows.
[[nodiscard]] std::string Digits(int64_t value);

// A shape as the trade writes it: "4:3", "16:9", "5:4", or "2.21:1" where the terms are large.
[[nodiscard]] std::string AspectText(video::Ratio aspect);
// "25 fps", "29.97 fps", "23.976 fps".
[[nodiscard]] std::string FrameRateText(video::Ratio rate);

// The values of the main window's boxes that decide the output's size.
struct SizeBoxes {
    std::string left, top, right, bottom;
    std::string ARInput, AROutput;
};

// The pair for the aspect boxes that makes the output's samples square: the sample aspect of
// the title's picture as input over output.
struct AspectPair {
    int64_t ARInput = 0;
    int64_t AROutput = 0;
    friend bool operator==(const AspectPair&, const AspectPair&) = default;
};
[[nodiscard]] AspectPair AspectFromStream(const video::Picture& title);

// "720 × 576, 16:9, 25 fps → 704 × 396 after crop and resize (aspect error −0.3 %)": the
// title's picture, and the size the job list gets from the boxes over the frame the run
// takes (runFormat), worked out by the run's own steps, with how far its shape lies from the
// cropped picture's shown at the title's display aspect.
[[nodiscard]] std::string OutputLine(const video::Picture& title, const VideoFormat& runFormat,
                                     const SizeBoxes& boxes);

// "Frame 1234, 0:00:49": where a picture lies from the title's first one, firstFrame; "Frame
// not known" without a time code.
[[nodiscard]] std::string PositionText(const video::Picture& picture,
                                       std::optional<int64_t> firstFrame);

// What "Detect borders" found and why: the samples kept, the margins, and any warning.
[[nodiscard]] std::string DetectionText(const video::BorderProposal& proposal);

} // namespace kestrova::form
