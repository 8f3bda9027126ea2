// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/script_text.h"

namespace kestrova {
namespace {

// The source function that opens the audio choice's file.
const char* AudioSource(AudioType audio) {
    // The AC3 choices share DirectShowSource. NoAudio ends there too, but ScriptText does not ask
    // for its source.
    switch (audio) {
    case AudioType::MPA:
        return "MPASource";
    case AudioType::Wav:
        return "WAVSource";
    case AudioType::AC3:
    case AudioType::AC3_2:
    case AudioType::AC3_3:
    case AudioType::NoAudio:
        break;
    }
    return "DirectShowSource";
}

} // namespace

std::string AudioFileName(AudioType Audio, TrackNaming naming) {
    // The two namings count differently: the second track is "-02" when numbered but "[1]" when
    // bracketed, the third "-03" or "[2]".
    const bool numbered = naming == TrackNaming::Numbered;
    switch (Audio) {
    case AudioType::MPA:
        return "ProjectXOut.mp2";
    case AudioType::AC3:
        return "ProjectXOut.ac3";
    case AudioType::AC3_2:
        return numbered ? "ProjectXOut-02.ac3" : "ProjectXOut[1].ac3";
    case AudioType::AC3_3:
        return numbered ? "ProjectXOut-03.ac3" : "ProjectXOut[2].ac3";
    case AudioType::Wav:
        return "ProjectXOut.mp2.wav";
    case AudioType::NoAudio:
        break;
    }
    return {};
}

std::string ScriptText(const std::string& DGDecodePath, const std::string& MpaSourcePath,
                       const std::string& WorkFolder, AudioType Audio, PathStyle style,
                       TrackNaming naming) {
    // The separator is added here, so WorkFolder has to come without one at its end.
    const std::string folder = WorkFolder + Separator(style);
    std::string text = "LoadPlugin(\"" + DGDecodePath + "\")\r\n";
    // Must agree with AudioSource: MPA is the one choice opened with MPASource, the function this
    // plug-in is loaded for.
    if (Audio == AudioType::MPA)
        text += "LoadPlugin(\"" + MpaSourcePath + "\")\r\n";
    text += "Video=MPEG2Source(\"" + folder + "DGIndexOut.d2v\")\r\n";
    // The audio line brings no line end of its own; the CR LF in front of AudioDub closes it. A
    // line added after it would have to keep that balance.
    if (Audio != AudioType::NoAudio)
        text += "Audio=" + std::string(AudioSource(Audio)) + "(\"" + folder +
                AudioFileName(Audio, naming) + "\")";
    return text + "\r\nAudioDub(Video,Audio)";
}

} // namespace kestrova
