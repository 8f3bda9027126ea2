// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/border_detection.h"

#include "video/intra_picture.h"

#include <algorithm>
#include <cmath>

namespace kestrova::video {
namespace {

// Whether count samples, from first on every step bytes, make a dark line.
bool IsDark(const uint8_t* first, size_t count, size_t step) {
    // An empty line counts as dark, and leaving here keeps the mean below from dividing by zero.
    if (count == 0)
        return true;
    const BorderRules& rules = kBorderRules;
    int64_t sum = 0;
    int least = 255;
    int most = 0;
    for (size_t i = 0; i < count; ++i) {
        // Raising each sample to the floor keeps blacks of different depth from widening the
        // spread: 2 and 18 count as 16 and 18.
        const int value = std::max<int>(first[i * step], rules.lumaFloor);
        sum += value;
        least = std::min(least, value);
        most = std::max(most, value);
    }
    const double mean = static_cast<double>(sum) / static_cast<double>(count);
    // The spread catches a few bright samples that the mean hides: with a mean of 20, a single
    // sample of 40 lies 20 above it, so the line is not dark.
    return mean < rules.darkMean && mean - least <= rules.darkSpread &&
           most - mean <= rules.darkSpread;
}

// The margin at an edge: none when the first line past the band is not dark, else every
// line up to the first that is not.
int32_t Margin(const std::vector<uint8_t>& dark, int32_t band) {
    const auto size = static_cast<int32_t>(dark.size());
    if (band >= size || !dark[static_cast<size_t>(band)])
        return 0;
    int32_t margin = band;
    while (margin < size && dark[static_cast<size_t>(margin)])
        ++margin;
    return margin;
}

// Rounding down leaves a little black rather than cutting picture: 74 with a step of 4 gives 72.
int32_t RoundDown(int32_t margin, int step) {
    return margin - margin % step;
}

} // namespace

std::vector<uint64_t> SamplePositions(uint64_t titleSize) {
    const BorderRules& rules = kBorderRules;
    // The division rounds up, so a started share of the title counts as a whole one: 3 GiB gives
    // 12 samples, while 1 GiB gives 4, raised to 10.
    const auto count = static_cast<int>(
        std::max<uint64_t>(static_cast<uint64_t>(rules.leastSamples),
                           (titleSize + rules.bytesPerSample - 1) / rules.bytesPerSample));
    std::vector<uint64_t> positions;
    positions.reserve(static_cast<size_t>(count));
    const double first = static_cast<double>(titleSize) * rules.skippedShare;
    const double span = static_cast<double>(titleSize) * (1 - 2 * rules.skippedShare);
    // Dividing by count - 1 puts the last sample at the far end of the span, and needs
    // leastSamples to stay above 1. A size of 1000 gives about 50, 150 and so on up to 950.
    for (int i = 0; i < count; ++i)
        positions.push_back(static_cast<uint64_t>(first + span * i / (count - 1)));
    return positions;
}

// Lines come first, because columns are then judged only between the top and bottom margins, where
// black bars cannot pull down a column's mean.
SampleBorders MeasureBorders(const Picture& picture) {
    const BorderRules& rules = kBorderRules;
    SampleBorders sample;
    sample.width = picture.width;
    sample.height = picture.height;
    const auto width = static_cast<size_t>(picture.width);
    const auto height = static_cast<size_t>(picture.height);
    sample.dark[Top].resize(height);
    for (size_t line = 0; line < height; ++line)
        sample.dark[Top][line] = IsDark(&picture.y[line * width], width, 1) ? 1 : 0;
    // Reversed, so that index 0 is the bottom line and Margin can count inwards from this edge as
    // it does from the top.
    sample.dark[Bottom].assign(sample.dark[Top].rbegin(), sample.dark[Top].rend());
    const int32_t lineBand = picture.height / rules.edgeBandDivisor;
    sample.margins[Top] = Margin(sample.dark[Top], lineBand);
    sample.margins[Bottom] = Margin(sample.dark[Bottom], lineBand);
    const int32_t between = picture.height - sample.margins[Top] - sample.margins[Bottom];
    // One large margin is enough: at a height of 576, 144 dark lines at either edge. This return
    // leaves the column data empty, which ProposeBorders does not notice because it skips dark
    // scenes.
    if (std::max(sample.margins[Top], sample.margins[Bottom]) >=
            picture.height / rules.darkSceneDivisor ||
        between <= 0) {
        sample.darkScene = true;
        return sample;
    }

    const uint8_t* firstLine = &picture.y[static_cast<size_t>(sample.margins[Top]) * width];
    sample.dark[Left].resize(width);
    // A step of width bytes walks down one column, from the first line below the top margin.
    for (size_t column = 0; column < width; ++column)
        sample.dark[Left][column] =
            IsDark(firstLine + column, static_cast<size_t>(between), width) ? 1 : 0;
    sample.dark[Right].assign(sample.dark[Left].rbegin(), sample.dark[Left].rend());
    const int32_t columnBand = picture.width / rules.edgeBandDivisor;
    sample.margins[Left] = Margin(sample.dark[Left], columnBand);
    sample.margins[Right] = Margin(sample.dark[Right], columnBand);
    sample.darkScene = std::max(sample.margins[Left], sample.margins[Right]) >=
                       picture.width / rules.darkSceneDivisor;
    return sample;
}

// Each edge is settled on its own: the median margin, the smallest one instead for mixed framing,
// 0 if picture sits inside the bar, and last the rounding.
BorderProposal ProposeBorders(const std::vector<SampleBorders>& samples) {
    const BorderRules& rules = kBorderRules;
    BorderProposal proposal;
    proposal.samples = static_cast<int>(samples.size());
    std::vector<const SampleBorders*> kept;
    for (const SampleBorders& sample : samples)
        if (!sample.darkScene)
            kept.push_back(&sample);
    proposal.kept = static_cast<int>(kept.size());
    // The counts are already filled in here, while margins stays without a value.
    if (proposal.kept < rules.leastKept)
        return proposal;

    Margins margins{};
    for (const Edge edge : {Left, Top, Right, Bottom}) {
        std::vector<int32_t> values;
        values.reserve(kept.size());
        for (const SampleBorders* sample : kept)
            values.push_back(sample->margins[edge]);
        // The sorted order serves both the median and values.front(), the smallest margin, further
        // down.
        std::sort(values.begin(), values.end());
        // Of two middle values, the smaller, which keeps more picture.
        int32_t margin = values[(values.size() - 1) / 2];
        // The comparison is strict: with a median of 72 and mixedLines at 9, a margin of 62 counts
        // and 63 does not.
        const auto less = std::count_if(values.begin(), values.end(), [&](int32_t value) {
            return value < margin - rules.mixedLines;
        });
        // Either limit is enough. Of 10 kept samples, 3 reach the share; of 20, 4 reach the count
        // although the share would need 6.
        if (less >= rules.mixedSamples ||
            static_cast<double>(less) >= rules.mixedShare * static_cast<double>(values.size())) {
            margin = values.front();
            proposal.mixedFraming[edge] = true;
        }
        // Picture inside the bar, cut off from the film's picture by dark lines, is not the
        // film reaching further but something set in the bar.
        for (const SampleBorders* sample : kept) {
            const std::vector<uint8_t>& dark = sample->dark[edge];
            const auto from = static_cast<size_t>(sample->margins[edge]);
            // Samples may differ in size, so the search also stops at the end of this one's lines.
            const auto to = std::min(static_cast<size_t>(margin), dark.size());
            if (from < to &&
                std::find(dark.begin() + static_cast<std::ptrdiff_t>(from),
                          dark.begin() + static_cast<std::ptrdiff_t>(to),
                          uint8_t{1}) != dark.begin() + static_cast<std::ptrdiff_t>(to))
                proposal.keptBar[edge] = true;
        }
        if (proposal.keptBar[edge])
            margin = 0;
        const bool vertical = edge == Top || edge == Bottom;
        margins[edge] = RoundDown(margin, vertical ? rules.verticalStep : rules.horizontalStep);
    }
    proposal.margins = margins;
    return proposal;
}

bool BorderDetection::Step() {
    if (Finished())
        return false;
    // A position that yields no picture adds no sample but is still passed, so the detection ends
    // after one call for each position.
    if (const auto picture = DecodeIntraPicture(title_, positions_[next_]))
        samples_.push_back(MeasureBorders(*picture));
    ++next_;
    return true;
}

} // namespace kestrova::video
