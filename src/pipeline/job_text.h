// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"
#include "support/path_style.h"

#include <string>

namespace kestrova {

// Every "\" of a path doubled, as the compressor's script language wants it inside quotes.
[[nodiscard]] std::string DoubledBackslashes(const std::string& path);

// The compressor's job list VirtualDub.jobs with one job: open the script, apply the
// configuration text (inserted unchanged), cut the frame range, save the AVI named after the
// title into the work folder. The title is passed twice because the run reads it afresh for
// its header line and for the save call. The offsets are counts of frames at the video's
// rate, turned into milliseconds: exactly 40 per frame at 25 frames per second, rounded to
// whole milliseconds at any other rate. Lines end in CR LF, the last one included.
// Raises Overflow when an offset is too large to be written.
[[nodiscard]] std::string JobText(const std::string& WorkFolder, const std::string& headerTitle,
                                  const std::string& ConfigurationText,
                                  const std::string& StartOffset, const std::string& StopOffset,
                                  const std::string& saveTitle, PathStyle style,
                                  FrameRate rate = kPalFormat.rate);

} // namespace kestrova
