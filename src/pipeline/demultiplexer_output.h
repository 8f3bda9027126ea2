// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/tool_output_lines.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrova {

// What the demultiplexer (ProjectX) tells on its output while it works. It prints its per
// cent as "\rNN %", with whatever it prints next on the same line. The value restarts with
// each input file and counts the bytes read from the first file on against the bytes up to
// the end of the current one, so that file k of n runs from (bytes before k) / (bytes up to
// the end of k) to 100; a drop tells the next file. After the files it checks each audio
// stream ("check & synchronize audio file"), with per cents of its own. It ends with a line
// that begins "done..." and, when it was given no file it could read, says "no input file...".
class DemultiplexerOutput {
public:
    // The share of the stage that the audio check after the files takes.
    static constexpr double kAudioCheckShare = 0.05;

    // vobSizes: the byte sizes of the VOB files in the order the command line names them.
    explicit DemultiplexerOutput(const std::vector<uint64_t>& vobSizes);

    void Feed(std::string_view piece);

    // The stage's share done, from 0 to 1; nothing before its first per cent. Never goes back.
    [[nodiscard]] std::optional<double> Fraction() const { return fraction_; }
    [[nodiscard]] bool SaidDone() const;
    [[nodiscard]] bool FoundNothing() const;

private:
    void Ended(std::string_view segment);
    void Grew(std::string_view segment, bool begunByReturn);
    void Percent(int value);

    ToolOutputLines lines_;
    std::vector<double> upToEnd_; // of each file, as a share of all the files' bytes
    size_t file_ = 0;
    int last_ = -1;
    bool checkingAudio_ = false;
    bool taken_ = false; // the open segment's per cent
    bool done_ = false;
    bool nothing_ = false;
    std::optional<double> fraction_;
};

} // namespace kestrova
