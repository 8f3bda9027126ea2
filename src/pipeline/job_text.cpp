// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/job_text.h"

#include "support/number_text.h"

#include <cmath>

namespace kestrova {
namespace {

constexpr double kPalFrameMilliseconds = 40; // one frame at 25 frames per second

// At 25 frames per second a frame lasts exactly 40 ms and the time is written as it comes out.
// At any other rate it is rounded to whole milliseconds, halves away from zero, so that the
// compressor's script reader is given an integer.
std::string Milliseconds(const std::string& frames, FrameRate rate) {
    const double count = LeadingNumber(frames);
    if (rate.numerator == 25 * rate.denominator)
        return PlainNumberText(count * kPalFrameMilliseconds);
    return PlainNumberText(std::round(count * 1000 * rate.denominator / rate.numerator));
}

} // namespace

std::string DoubledBackslashes(const std::string& path) {
    std::string doubled;
    doubled.reserve(path.size() + 8);
    for (char c : path) {
        doubled.push_back(c);
        if (c == '\\')
            doubled.push_back('\\');
    }
    return doubled;
}

std::string JobText(const std::string& WorkFolder, const std::string& headerTitle,
                    const std::string& ConfigurationText, const std::string& StartOffset,
                    const std::string& StopOffset, const std::string& saveTitle, PathStyle style,
                    FrameRate rate) {
    const std::string folder = WorkFolder + Separator(style);
    const std::string script = folder + "virtualdub.avs";
    std::string text;
    text.reserve(ConfigurationText.size() + 1024);
    text += "// VirtualDub job list (Sylia script format)\r\n"
            "// This is a program generated file -- edit at your own risk.\r\n"
            "//\r\n"
            "// $numjobs 1\r\n"
            "//\r\n"
            "\r\n"
            "// $job \"Job 1\"\r\n";
    text += "// $input \"" + script + "\"\r\n";
    text += "// $output \"" + folder + headerTitle + ".avi\"\r\n";
    text += "// $state 0\r\n"
            "// $start_time 0 0\r\n"
            "// $end_time 0 0\r\n"
            "// $script\r\n"
            "\r\n";
    text += "VirtualDub.Open(\"" + DoubledBackslashes(script) + "\",\"\",0);\r\n";
    text += ConfigurationText;
    text += "VirtualDub.video.SetRange(" + Milliseconds(StartOffset, rate) + "," +
            Milliseconds(StopOffset, rate) + ");\r\n";
    text += "VirtualDub.project.ClearTextInfo();\r\n";
    text += "VirtualDub.SaveAVI(\"" + DoubledBackslashes(folder + saveTitle + ".avi") + "\");\r\n";
    text += "VirtualDub.audio.SetSource(1);\r\n"
            "VirtualDub.Close();\r\n"
            "\r\n"
            "// $endjob\r\n"
            "//\r\n"
            "//" +
            std::string(50, '-') +
            "\r\n"
            "// $done\r\n";
    return text;
}

} // namespace kestrova
