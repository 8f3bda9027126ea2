// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/standin_shapes.h"

#include "tools/standin_core.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace kestrova::standin {
namespace {

// Imitates the outside tools' console output and files at a chosen pace: the long-running writers
// emit a step, flush it and sleep for a share of the seconds, so that a watcher sees steady
// growth. WriteIndexing and ClipOfScript must agree on the layout of the index lines, since one
// writes the picture flags that the other counts. The Clip so filled gives FramesAfterCut its
// length and rate, and WriteAvi its rate. WithJobState works on the job list's text alone.
void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Progress pieces often end without a line break, so they would otherwise sit in the buffer
    // when the output is a pipe.
    std::fflush(stdout);
}

void Sleep(double seconds) {
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The error_code overload keeps a missing file from throwing; it counts as 0 bytes.
uint64_t SizeOf(const std::string& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(testing::Utf8Path(file), error);
    return error ? 0 : size;
}

// Lowest byte first, whatever the machine's own order: 301 (0x12d) becomes 2d 01 00 00.
std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xff);
    return bytes;
}

// The size field leaves out the padding byte that brings odd data to an even length: 301 bytes of
// data are announced as 301 but take 8 + 301 + 1 = 310 bytes.
std::string Chunk(const std::string& name, const std::string& data) {
    return name + Le32(static_cast<uint32_t>(data.size())) + data +
           (data.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

} // namespace

void PrintDemultiplexing(const std::vector<std::string>& vobFiles,
                         const std::filesystem::path& videoFile, double seconds) {
    std::ofstream video(videoFile, std::ios::binary | std::ios::trunc);
    uint64_t written = 0;
    Print("Version: ProjectX 0.91.0.10/07.02.2014 (stand-in)\nStarting Collection Process...\n"
          "preparing collection(s)...\n");
    std::vector<uint64_t> sizes;
    // Empty files get the 64 kB too, which keeps total and upToEnd above zero for the divisions
    // below.
    uint64_t total = 0;
    for (const std::string& file : vobFiles) {
        // Files that are not there count as 64 kB each, so that the per cents still move.
        sizes.push_back(SizeOf(file) > 0 ? SizeOf(file) : uint64_t{64} << 10);
        total += sizes.back();
    }
    const int steps = 50;
    uint64_t before = 0;
    for (size_t k = 0; k < vobFiles.size(); ++k) {
        Print("\n+> Input File " + std::to_string(k) + ":  '" + vobFiles[k] + "' (" +
              std::to_string(sizes[k]) + " bytes)\n-> Filetype is MPEG-2 PS/SS (PES Container)\n");
        const uint64_t upToEnd = before + sizes[k];
        for (int step = 0; step <= steps; ++step) {
            // Bytes count from the first file on, but the per cent is taken of the end of the
            // current file. With two files of 100 bytes the first runs from 0 to 100 %, and the
            // second starts at 100 of 200, so at 50 %.
            const double read =
                static_cast<double>(before) + static_cast<double>(sizes[k]) * step / steps;
            Print("\r" +
                  std::to_string(static_cast<int>(read * 100 / static_cast<double>(upToEnd))) +
                  " %" + (step == 1 ? "-> video basics: 720*576 @ 25fps\n" : ""));
            const auto wanted = static_cast<uint64_t>(read * 0.9);
            // Only the growth since the last step is appended. Step 0 of a later file repeats the
            // position where the file before it ended, so it adds nothing.
            if (wanted > written) {
                video << std::string(wanted - written, '\0');
                video.flush();
                written = wanted;
            }
            // Nine tenths of the time go to the files by size, the last tenth to the audio check.
            // With 10 seconds and a file holding half the bytes, each pause is 10 * 0.9 * 0.5 / 50
            // = 0.09 seconds.
            Sleep(seconds * 0.9 * static_cast<double>(sizes[k]) / static_cast<double>(total) /
                  steps);
        }
        before = upToEnd;
    }
    Print("\n-> Video length: 1000 frames @ 00:00:40.000\n---> new File: ProjectXOut.m2v\n\n"
          "++> Mpg Audio: PID 0x0000 / PesID 0xC0 / SubID 0x00 :\n"
          "check & synchronize audio file  ProjectXOut.mp\n");
    for (int step = 1; step <= 10; ++step) {
        Print("\r" + std::to_string(step * 10) + " %" + (step == 1 ? "-> add frames\n" : ""));
        Sleep(seconds * 0.1 / 10);
    }
    Print("\r101 %audio frames: wri-pre-skip-ins-add 1140-0-0-0-0 @ 00:00:27.360 done...\n"
          "\nsummary of created media files:\n\x07"
          "done...    1 collection(s) processed  @ "
          "00:00:00.340\n \n");
}

void PrintNothingToProcess() {
    Print("Version: ProjectX 0.91.0.10/07.02.2014 (stand-in)\npreparing collection(s)...\n"
          "\r1 %<<< session infos >>>\n\n-> working with collection 0\n\nno input file...\n"
          "done...    1 collection(s) processed  @ 00:00:00.030\n \n");
}

void PrintUnsupportedInput() {
    Print("Version: ProjectX 0.91.0.10/07.02.2014 (stand-in)\npreparing collection(s)...\n"
          "\r1 %<<< session infos >>>\n\n+> Input File 0:  'VTS_01_1.VOB' (100 bytes)\n"
          "-> Filetype is unknown\n!> Filetype not supported !\n\nsummary of created media "
          "files:\n=> 0 bytes written...\n\x07"
          "done...    1 collection(s) processed  @ 00:00:00.045\n \n");
}

void WriteIndexing(const std::filesystem::path& path, const std::string& input,
                   const std::string& videoFile, int64_t pictures, bool finished,
                   const std::string& form, double seconds) {
    std::ofstream index(path, std::ios::binary | std::ios::trunc);
    index << "DGIndexProjectFile16\r\n1\r\n"
          << input
          << "\r\n\r\nStream_Type=0\r\nMPEG_Type=2\r\niDCT_Algorithm=6\r\nYUVRGB_Scale=1\r\n"
             "Luminance_Filter=0,0\r\nClipping=0,0,0,0\r\nAspect_Ratio=4:3\r\n"
             "Picture_Size=720x576\r\nField_Operation=0\r\nFrame_Rate=25000 (25/1)\r\n"
             "Location=0,0,0,0\r\n\r\n";
    index.flush();
    // A video that is missing or empty counts as one byte, which makes every position below 0.
    const uint64_t video = std::max<uint64_t>(SizeOf(videoFile), 1);
    // Rounded up, as the last line may be short: 100 pictures give 111 / 12 = 9 lines, the ninth
    // with 4 pictures. This count only sets the pauses.
    const int64_t lines = std::max<int64_t>((pictures + 11) / 12, 1);
    for (int64_t picture = 0; picture < pictures; picture += 12) {
        const int64_t next = std::min<int64_t>(picture + 12, pictures);
        // Seven words come before the picture flags, and ClipOfScript starts counting after them.
        // The product is taken before the division to keep the position exact: picture 12 of 100
        // in 1000 bytes lies at 120.
        index << (picture == 0 ? "f00" : "b00") << " 5 0 "
              << video * static_cast<uint64_t>(picture) / static_cast<uint64_t>(pictures)
              << " 0 0 0";
        for (int64_t i = picture; i < next; ++i)
            index << (i == picture ? " d0" : " e0");
        // "ff" marks the end of the pictures and is not a picture itself.
        index << (next == pictures ? " ff\r\n" : "\r\n");
        index.flush();
        const double percent = 100.0 * static_cast<double>(next) / static_cast<double>(pictures);
        if (form == "bare") {
            Print(std::to_string(static_cast<int>(percent)) + "\n");
        } else if (form == "bracketed" && next < pictures) {
            char piece[96];
            std::snprintf(piece, sizeof piece, "DGIndex: [%.2f%%] elapsed, eta 0:00:%02d\r",
                          percent, static_cast<int>(seconds * (100 - percent) / 100) % 60);
            Print(piece);
        }
        Sleep(seconds / static_cast<double>(lines));
    }
    if (finished)
        index << "\r\nFINISHED  100.00% VIDEO\r\n";
    if (form == "bracketed")
        Print("DGIndex: [100%] - FINISHED                   \n");
}

bool ClipOfScript(const std::string& script, Clip& clip) {
    const size_t end = script.find(".d2v\"");
    // The path runs back from the first .d2v" to the nearest quote before it. A missing ending is
    // passed on as npos, so one test below covers both failures.
    const size_t start = end == std::string::npos ? end : script.rfind('"', end);
    std::string index;
    // The length takes in ".d2v" but not the quotes: for "a.d2v" with its quotes start is 0 and
    // end is 2, which gives 5 characters. On failure clip is left as it was.
    if (start == std::string::npos ||
        !ReadWhole(testing::Utf8Path(script.substr(start + 1, end + 3 - start)), index))
        return false;
    clip.frames = 0;
    std::istringstream lines(index);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        // Splitting at white space also drops the "\r" that getline leaves, so a closing "ff"
        // still compares equal.
        const std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        // From "25000 (25/1)" the first number is skipped and 25 and 1 are kept. Without such a
        // line clip keeps the rate it came with.
        if (line.compare(0, 11, "Frame_Rate=") == 0)
            std::sscanf(line.c_str(), "Frame_Rate=%*d (%d/%d)", &clip.rateNumerator,
                        &clip.rateDenominator);
        if (word.size() > 7 && (word[0] == "f00" || word[0] == "b00"))
            for (size_t i = 7; i < word.size(); ++i)
                clip.frames += word[i] == "ff" ? 0 : 1;
    }
    return true;
}

int64_t FramesAfterCut(const std::string& jobs, const Clip& clip) {
    const size_t at = jobs.find("VirtualDub.video.SetRange(");
    if (at == std::string::npos)
        return clip.frames;
    double start = 0;
    double end = 0;
    std::sscanf(jobs.c_str() + at, "VirtualDub.video.SetRange(%lf,%lf", &start, &end);
    const double rate = static_cast<double>(clip.rateNumerator) / clip.rateDenominator;
    // Both values are lengths to cut away, so they are added: 1000 and 2000 ms at 25 frames a
    // second remove 75 frames, leaving 25 of 100. A cut longer than the clip leaves 0.
    const auto cut = static_cast<int64_t>(std::llround((start + end) * rate / 1000));
    return clip.frames > cut ? clip.frames - cut : 0;
}

std::string WithJobState(const std::string& jobs, int state, const std::string& error) {
    const std::string old = "// $state 0\r\n";
    // Only the first job line in state 0 is changed, and it must end in "\r\n"; without one the
    // list comes back unaltered.
    const size_t at = jobs.find(old);
    if (at == std::string::npos)
        return jobs;
    std::string lines = "// $state " + std::to_string(state) + "\r\n";
    if (!error.empty())
        lines += "// $error \"" + error + "\"\r\n";
    return jobs.substr(0, at) + lines + jobs.substr(at + old.size());
}

void WriteAvi(const std::filesystem::path& path, int64_t frames, const Clip& clip, double seconds) {
    std::string stream(56, '\0');
    stream.replace(0, 4, "vids");
    // The stream header stores the rate as a fraction, with the scale at offset 20 and the rate at
    // 24; 25 over 1 means 25 frames a second.
    stream.replace(20, 4, Le32(static_cast<uint32_t>(clip.rateDenominator)));
    stream.replace(24, 4, Le32(static_cast<uint32_t>(clip.rateNumerator)));
    // The list's type name is part of this text because a LIST size counts it too.
    const std::string strl = "strl" + Chunk("strh", stream) + Chunk("strf", std::string(40, '\0'));
    const std::string hdrl = "hdrl" + Chunk("avih", std::string(56, '\0')) + "LIST" +
                             Le32(static_cast<uint32_t>(strl.size())) + strl;
    std::ofstream avi(path, std::ios::binary | std::ios::trunc);
    // The sizes of the file and of its frame list are only known at the end.
    avi << "RIFF" << Le32(0) << "AVI "
        << "LIST" << Le32(static_cast<uint32_t>(hdrl.size())) << hdrl << "LIST" << Le32(0)
        << "movi";
    avi.flush();
    // Steps back over "movi" and the 4 size bytes before it, to the place of the size that is
    // filled in at the end.
    const std::streamoff movi = avi.tellp() - std::streamoff{8};
    for (int64_t frame = 0; frame < frames; ++frame) {
        // Every 25th frame, from the first on, is larger and of odd length, so it also gets a
        // padding byte.
        avi << Chunk("00dc", std::string(frame % 25 == 0 ? 301 : 64, 'v'));
        avi.flush();
        Sleep(seconds / static_cast<double>(frames));
    }
    const std::streamoff end = avi.tellp();
    avi.seekp(4);
    // A RIFF size leaves out its own 8 bytes of name and size. The list size below is counted from
    // just after its field, so with no frames it is 4, for "movi" alone.
    avi << Le32(static_cast<uint32_t>(end - 8));
    avi.seekp(movi);
    avi << Le32(static_cast<uint32_t>(end - movi - 4));
}

} // namespace kestrova::standin
