// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pipeline/tool_output_lines.h"

#include <optional>
#include <string_view>

namespace kestrova {

// What the indexer (DGIndex 1.5.8 and later) tells on its standard output while it works,
// in either of its forms: the original prints its per cent as a bare number on a line of its
// own; its maintained line prints pieces "DGIndex: [NN.NN%] elapsed, eta h:mm:ss", each ended
// by a carriage return, and last "DGIndex: [100%] - FINISHED". Older versions print nothing.
class IndexerOutput {
public:
    void Feed(std::string_view piece);

    // The stage's share done, from 0 to 1; nothing before its first per cent.
    [[nodiscard]] std::optional<double> Fraction() const { return fraction_; }

private:
    void Ended(std::string_view segment);
    void Grew(std::string_view segment);

    ToolOutputLines lines_;
    std::optional<double> fraction_;
};

} // namespace kestrova
