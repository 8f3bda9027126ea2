// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/job_settings.h"
#include "support/path_style.h"

#include <string>

namespace kestrova {

// How the demultiplexer named the second and third AC3 track: ProjectX writes them as
// "ProjectXOut-02.ac3" and "ProjectXOut-03.ac3" (Numbered); a work folder that holds neither
// keeps the bracketed "ProjectXOut[1].ac3" and "ProjectXOut[2].ac3" (Bracketed).
enum class TrackNaming { Bracketed, Numbered };

// The name, without folder, of the audio file that the script opens for the audio choice;
// empty for NoAudio. The naming matters only for the second and third AC3 track.
[[nodiscard]] std::string AudioFileName(AudioType Audio, TrackNaming naming);

// The frame-server script virtualdub.avs: loads the plug-ins it uses (mpasource.dll only for
// MP2 audio, since the frame server stops at a plug-in it cannot load), opens the indexed
// video and the chosen audio stream from the work folder, and joins them. Lines joined by
// CR LF, without a final line end (the writer adds it).
[[nodiscard]] std::string ScriptText(const std::string& DGDecodePath,
                                     const std::string& MpaSourcePath,
                                     const std::string& WorkFolder, AudioType Audio,
                                     PathStyle style, TrackNaming naming = TrackNaming::Bracketed);

} // namespace kestrova
