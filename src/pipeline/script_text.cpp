#include "pipeline/script_text.h"

namespace kestrova {
namespace {

std::string AudioLine(const std::string& folder, AudioType audio) {
    switch (audio) {
    case AudioType::MPA:
        return "Audio=MPASource(\"" + folder + "ProjectXOut.mp2\")";
    case AudioType::AC3:
        return "Audio=DirectShowSource(\"" + folder + "ProjectXOut.ac3\")";
    case AudioType::AC3_2:
        return "Audio=DirectShowSource(\"" + folder + "ProjectXOut[1].ac3\")";
    case AudioType::AC3_3:
        return "Audio=DirectShowSource(\"" + folder + "ProjectXOut[2].ac3\")";
    case AudioType::Wav:
        return "Audio=WAVSource(\"" + folder + "ProjectXOut.mp2.wav\")";
    case AudioType::NoAudio:
        break;
    }
    return {};
}

} // namespace

std::string ScriptText(const std::string& DGDecodePath, const std::string& MpaSourcePath,
                       const std::string& WorkFolder, AudioType Audio, PathStyle style) {
    const std::string folder = WorkFolder + Separator(style);
    return "LoadPlugin(\"" + DGDecodePath + "\")\r\n" +  //
           "LoadPlugin(\"" + MpaSourcePath + "\")\r\n" + //
           "Video=MPEG2Source(\"" + folder + "DGIndexOut.d2v\")\r\n" + AudioLine(folder, Audio) +
           "\r\nAudioDub(Video,Audio)";
}

} // namespace kestrova
