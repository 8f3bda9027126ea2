// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <optional>

namespace kestrova::form {

// The time a run has left, from the rate at which its share done rose over the last minute
// or so of the stage now running, not from the average since the start: a stage that slows
// down shows it within a minute, and an estimate moves from the old rate towards the new one
// without passing it. None is told in a stage's first 30 seconds, while there is too little
// to go by, nor while the share does not rise, nor when it would be absurdly long.
//
// A pause between two looks longer than a running tool's ever is (the machine slept, or the
// window was held up) counts only for as long as the share rose at its rate: a machine that
// slept did no work, a window held up while the tool went on did.
class TimeLeft {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds kWindow{60};
    static constexpr std::chrono::seconds kSettling{30};
    static constexpr std::chrono::seconds kPause{10};
    static constexpr std::chrono::hours kLongest{100};

    void StageBegins(Clock::time_point now);
    // The run's share done, from 0 to 1, as measured at now.
    void Measured(Clock::time_point now, double done);
    [[nodiscard]] std::optional<std::chrono::seconds> Left() const;

private:
    struct Sample {
        Clock::duration worked; // in the stage, up to this sample
        double done;
    };
    // Share per second over the samples kept; 0 while they span too little.
    double Rate() const;

    std::deque<Sample> samples_;
    Clock::time_point last_{};
    Clock::duration worked_{};
};

} // namespace kestrova::form
