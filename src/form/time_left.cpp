// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/time_left.h"

#include <algorithm>
#include <cmath>

namespace kestrova::form {
namespace {

// Less than this is too short to take a rate from.
constexpr std::chrono::seconds kShortestSpan{10};

double Seconds(TimeLeft::Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

} // namespace

void TimeLeft::StageBegins(Clock::time_point now) {
    samples_.clear();
    last_ = now;
    worked_ = {};
}

void TimeLeft::Measured(Clock::time_point now, double done) {
    // The first sample of a stage counts from StageBegins, which sets last_.
    Clock::duration since = std::max(now - last_, Clock::duration::zero());
    last_ = now;
    // Taken before the new sample is added, so that a pause is judged by the rate that held before
    // it.
    const double rate = Rate();
    if (since > kPause && !samples_.empty() && rate > 0) {
        // At 0.001 a second, a gap of 600 s in which the share rose by 0.02 counts as 20 s. A gap
        // without any rise counts as nothing, and min keeps it from counting for more than it
        // lasted.
        const double rose = std::max(done - samples_.back().done, 0.0);
        since = std::min(since, std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(rose / rate)));
    }
    worked_ += since;
    samples_.push_back({worked_, done});
    // The oldest kept sample is the last one at or before the window's start.
    while (samples_.size() > 2 && samples_[1].worked <= worked_ - kWindow)
        samples_.pop_front();
}

double TimeLeft::Rate() const {
    if (samples_.size() < 2)
        return 0;
    const Clock::duration span = samples_.back().worked - samples_.front().worked;
    // This also keeps a zero span from being divided by.
    if (span < kShortestSpan)
        return 0;
    return (samples_.back().done - samples_.front().done) / Seconds(span);
}

std::optional<std::chrono::seconds> TimeLeft::Left() const {
    const double rate = Rate();
    if (worked_ < kSettling || rate <= 0)
        return std::nullopt;
    // A positive rate means at least two samples, so back() is valid. With 0.4 done at 0.001 a
    // second, 600 s are left.
    const double left = std::max(1 - samples_.back().done, 0.0) / rate;
    if (left >= Seconds(kLongest))
        return std::nullopt;
    return std::chrono::seconds(std::lround(left));
}

} // namespace kestrova::form
