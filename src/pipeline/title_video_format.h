// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/video_format.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The VOB files that make the title a run converts, as paths: vobFiles in vobFolder
// (normalised, ending in the separator), or, when none was chosen, every VTS_*.VOB file that
// the VOB file picker would offer for the folder but the title sets' menus (VTS_nn_0.VOB).
[[nodiscard]] std::vector<std::string> TitleVobPaths(const std::string& vobFolder,
                                                     const std::vector<std::string>& vobFiles);

// The video format of the title a run converts, read from its first VOB file in vobFolder
// (normalised, ending in the separator): the first of vobFiles, or, when none was chosen, the
// first VTS_*.VOB file that the VOB file picker would offer for the folder, leaving out the
// title sets' menus (VTS_nn_0.VOB). Nothing when that file does not tell (see
// ReadVideoFormat) or there is none. Never raises a Failure.
[[nodiscard]] std::optional<VideoFormat> TitleVideoFormat(const std::string& vobFolder,
                                                          const std::vector<std::string>& vobFiles);

} // namespace kestrova
