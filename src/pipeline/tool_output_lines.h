// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// A tool's output taken apart as it arrives, in pieces cut anywhere: into segments, each
// begun by a carriage return or a line feed (or by the start of the output) and running to
// the next one. Progress lines end in a carriage return alone, so the text that follows one
// shares its line. Only the start of a segment is kept, so that a tool that prints without
// ever ending a line costs no more memory than that.
class ToolOutputLines {
public:
    static constexpr size_t kKeptLength = 256;

    // Calls segmentEnded(text, begunByReturn) for each segment that a piece ends and
    // segmentGrew(text, begunByReturn) each time the segment still open gets more of its
    // kept text.
    template <typename Ended, typename Grew>
    void Feed(std::string_view piece, Ended&& segmentEnded, Grew&& segmentGrew) {
        while (!piece.empty()) {
            const size_t end = piece.find_first_of("\r\n");
            const std::string_view run = piece.substr(0, end);
            if (!run.empty() && segment_.size() < kKeptLength) {
                segment_.append(run.substr(0, kKeptLength - segment_.size()));
                segmentGrew(std::string_view(segment_), begunByReturn_);
            }
            if (end == std::string_view::npos)
                return;
            segmentEnded(std::string_view(segment_), begunByReturn_);
            segment_.clear();
            begunByReturn_ = piece[end] == '\r';
            piece.remove_prefix(end + 1);
        }
    }

    // The segment still open: what the tool printed last, without an end yet.
    std::string_view Open() const { return segment_; }

private:
    std::string segment_;
    bool begunByReturn_ = false;
};

// The text with the control characters and blanks in front of it left out: a tool may ring
// the bell before its last line.
[[nodiscard]] std::string_view AfterControlCharacters(std::string_view text);

// The whole number of one to three digits that text begins with, followed by suffix; -1 when
// text does not begin that way.
[[nodiscard]] int LeadingPercent(std::string_view text, std::string_view suffix);

} // namespace kestrova
