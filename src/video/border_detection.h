// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/byte_source.h"
#include "video/picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Black borders found from intra pictures spread over a title: the crop that a letterboxed or
// pillarboxed film needs, proposed only from pictures that show enough of the film.
namespace kestrova::video {

// Every rule of the detection, in one table.
struct BorderRules {
    // Pictures sampled: at least this many, one more for each so many bytes of a long title,
    // spread over the title without its first and last twentieth (titles, fades).
    int leastSamples = 10;
    uint64_t bytesPerSample = uint64_t{256} * 1024 * 1024;
    double skippedShare = 0.05;
    // A line (or column) is dark when its mean luma, each sample taken as at least
    // lumaFloor, is below darkMean and every sample lies within darkSpread of that mean.
    int lumaFloor = 16;
    int darkMean = 32;
    int darkSpread = 16;
    // The band at each edge that is not looked at (a picture's first lines often hold noise),
    // as a share of the height (of the width for columns).
    int edgeBandDivisor = 100;
    // A sample whose margin reaches this share of the frame is a dark scene, a fade or
    // credits, and is left out.
    int darkSceneDivisor = 4;
    // Mixed framing: when this many kept samples, or this share of them, have more than
    // mixedLines less margin than the median, the smallest margin is taken instead.
    int mixedLines = 9;
    int mixedSamples = 4;
    double mixedShare = 0.30;
    // Fewer kept samples propose nothing.
    int leastKept = 3;
    // Top and bottom go down to a multiple of 4, which keeps an interlaced picture's field
    // order and its 4:2:0 chroma lines; left and right to a multiple of 2.
    int verticalStep = 4;
    int horizontalStep = 2;
};
inline constexpr BorderRules kBorderRules{};

enum Edge { Left, Top, Right, Bottom };
using Margins = std::array<int32_t, 4>; // by Edge

// Where in a title's bytes the samples are taken.
[[nodiscard]] std::vector<uint64_t> SamplePositions(uint64_t titleSize);

// What one sample shows: its margins, and which of its lines and columns, counted from each
// edge inwards, are dark.
struct SampleBorders {
    int32_t width = 0;
    int32_t height = 0;
    Margins margins{};
    bool darkScene = false;
    // By Edge: for Top and Bottom the lines from that edge on, for Left and Right the columns
    // between the sample's top and bottom margins.
    std::array<std::vector<uint8_t>, 4> dark;
};
[[nodiscard]] SampleBorders MeasureBorders(const Picture& picture);

struct BorderProposal {
    int samples = 0; // measured
    int kept = 0;    // not dark scenes
    // Nothing when fewer than leastKept samples were kept.
    std::optional<Margins> margins;
    // By Edge: the smallest margin was taken for mixed framing.
    std::array<bool, 4> mixedFraming{};
    // By Edge: a kept sample shows picture inside the bar the others call black (subtitles
    // set in the bar), so the bar is kept: that margin is 0.
    std::array<bool, 4> keptBar{};
};
[[nodiscard]] BorderProposal ProposeBorders(const std::vector<SampleBorders>& samples);

// The detection over a title, one sample at a time, so that a window can take its events
// between two.
class BorderDetection {
public:
    explicit BorderDetection(ByteSource& title)
        : title_(title), positions_(SamplePositions(title.Size())) {}

    // Decodes and measures the next sample, when one is left; false once none is.
    bool Step();
    [[nodiscard]] bool Finished() const { return next_ == positions_.size(); }
    // The proposal from the samples measured so far.
    [[nodiscard]] BorderProposal Proposal() const { return ProposeBorders(samples_); }

private:
    ByteSource& title_;
    std::vector<uint64_t> positions_;
    size_t next_ = 0;
    std::vector<SampleBorders> samples_;
};

} // namespace kestrova::video
