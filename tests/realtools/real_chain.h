// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the tests against the real tools need around them: the tools' folder, a virtual display
// and a Wine prefix of their own with AviSynth in it, VOB files made by ffmpeg, and the checks
// of an AVI against ffmpeg's decode of its source.
namespace kestrova::realtools {

// The folder of the real tools that KESTROVA_REAL_TOOLS names, or nothing.
[[nodiscard]] std::optional<std::filesystem::path> ToolsFolder();

// Runs a program (found on PATH when it has no folder) with these arguments and no shell, its
// standard output into output when one is given, in folder when one is given; its exit
// status, or -1 when it could not be started or did not end within limit (it is then killed
// with its process group).
int Run(const std::vector<std::string>& arguments, std::chrono::seconds limit,
        const std::filesystem::path& output = {}, const std::filesystem::path& folder = {});

// A program started in the background, in a process group of its own that ends with it.
class Background {
public:
    explicit Background(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder = {});
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Its exit status once it has ended within limit, else -1.
    int Wait(std::chrono::seconds limit);

private:
    int pid_ = -1;
};

// A virtual display and a Wine prefix in folder, with AviSynth installed as the real tools'
// README says, the stand-in audio sources where AviSynth loads its scripts from, and the drive
// K: for folder/k. Sets DISPLAY, WINEPREFIX, a UTF-8 locale and TMPDIR (in folder) for this
// process and so for everything it starts; everything it started ends with it, or as its
// making fails.
class WineDesk {
public:
    WineDesk(const std::filesystem::path& folder, const std::filesystem::path& tools);
    ~WineDesk();
    WineDesk(const WineDesk&) = delete;
    WineDesk& operator=(const WineDesk&) = delete;

    // Where the drive K: lies.
    const std::filesystem::path& DriveK() const { return driveK_; }

private:
    void Make(const std::filesystem::path& folder, const std::filesystem::path& tools);
    // Ends Wine's server for the prefix and the display, as far as they were started.
    void End();

    int display_ = -1;
    int xvfb_ = -1;
    bool prefixSet_ = false;
    std::filesystem::path driveK_;
};

// What a VOB title is made of.
struct TitleKind {
    bool ntsc = false;
    std::string audio = "mp2"; // the codec of every audio track
    int audioTracks = 1;
    int files = 1;   // the title split into this many VOB files
    int seconds = 2; // its length
};

// Makes the title's VOB files VTS_01_1.VOB ... in folder with ffmpeg; their names.
std::vector<std::string> MakeTitle(const std::filesystem::path& folder, const TitleKind& kind);

// The video stream's frame size, frame rate and number of frames, as ffprobe counts them.
struct VideoFacts {
    int width = 0;
    int height = 0;
    std::string rate; // such as "25/1"
    int frames = 0;
};
[[nodiscard]] VideoFacts Probe(const std::filesystem::path& file);

// The luma of every frame of a video as ffmpeg decodes it, through the filter when one is
// given, each frame width × height bytes.
[[nodiscard]] std::vector<std::string> LumaFrames(const std::vector<std::filesystem::path>& files,
                                                  const std::string& filter, int width, int height,
                                                  const std::filesystem::path& work);

// The peak signal-to-noise ratio of two frames of the same size, in decibels.
[[nodiscard]] double Psnr(const std::string& a, const std::string& b);

} // namespace kestrova::realtools
