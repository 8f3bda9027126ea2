// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What the stand-ins print and write as the real tools do, so that a run shows its per cents
// rising and its verdicts. Each spreads its work over the "seconds=<n>" of its control file
// (none: at once), so that a whole run can be watched.
namespace kestrova::standin {

// The demultiplexer's output: "\rNN %" per input file, counting bytes from the first file on
// (restarting per file), then the audio check and "done...". Meanwhile the video stream at
// videoFile grows to nine tenths of the bytes read, as the demultiplexer's would.
void PrintDemultiplexing(const std::vector<std::string>& vobFiles,
                         const std::filesystem::path& videoFile, double seconds);
// Its output when it has nothing to process.
void PrintNothingToProcess();
// Its output for input files of a type it does not know.
void PrintUnsupportedInput();

// Writes the index file of that many PAL pictures of the video stream named input (at
// videoFile), line after line over the seconds given, with or without its last line, and
// prints the indexer's per cents meanwhile in one of its forms: "bracketed" (its maintained
// line), "bare" (the original) or "none" (older versions).
void WriteIndexing(const std::filesystem::path& path, const std::string& input,
                   const std::string& videoFile, int64_t pictures, bool finished,
                   const std::string& form, double seconds);

// The frames and frame rate that the index file named in a script serves, as the frame
// server would; false when the script names none that can be read.
struct Clip {
    int64_t frames = 0;
    int32_t rateNumerator = 25;
    int32_t rateDenominator = 1;
};
bool ClipOfScript(const std::string& script, Clip& clip);
// The frames that remain of clip after the job list's SetRange(start, end) cut, in ms.
int64_t FramesAfterCut(const std::string& jobs, const Clip& clip);

// The job list with its job's state (and error, when not empty) as the compressor rewrites it.
std::string WithJobState(const std::string& jobs, int state, const std::string& error);
// Writes an AVI file of that many frames at the clip's rate, adding frame after frame over
// the seconds given, as a compressor does.
void WriteAvi(const std::filesystem::path& path, int64_t frames, const Clip& clip, double seconds);

} // namespace kestrova::standin
