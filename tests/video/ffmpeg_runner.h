// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/process.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace kestrova::video::testing {

inline constexpr const char* kNoFfmpeg =
    "ffmpeg is not on PATH (scripts/setup-debian installs it): the decoder is not compared with "
    "its reference here";

// Runs ffmpeg quietly with arguments, a command line's rest as Windows would split it, and
// waits up to a minute for it to end; true when it started and made the file output.
inline bool RunFfmpeg(const std::string& arguments, const std::string& output) {
    platform::Process ffmpeg;
    if (!ffmpeg.Start("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ffmpeg.Poll() == platform::kWaitRunning) {
        if (std::chrono::steady_clock::now() > deadline) {
            ffmpeg.Terminate();
            ffmpeg.Release();
            return false;
        }
        platform::Pause(10);
    }
    ffmpeg.Release();
    std::error_code ignored;
    return std::filesystem::file_size(output, ignored) > 0 && !ignored;
}

} // namespace kestrova::video::testing
