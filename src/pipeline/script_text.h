#pragma once

#include "pipeline/job_settings.h"
#include "support/path_style.h"

#include <string>

namespace kestrova {

// The frame-server script virtualdub.avs: loads the two plug-ins, opens the indexed video and
// the chosen audio stream from the work folder, and joins them. Five lines joined by CR LF,
// without a final line end (the writer adds it).
[[nodiscard]] std::string ScriptText(const std::string& DGDecodePath,
                                     const std::string& MpaSourcePath,
                                     const std::string& WorkFolder, AudioType Audio,
                                     PathStyle style);

} // namespace kestrova
