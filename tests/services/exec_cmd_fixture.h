// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/exec_cmd.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "tools/child_processes.h"
#include "tools/standins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the ExecCmd tests of every platform share.
namespace kestrova {

inline std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

// A command line that runs the process probe with the given steps.
inline std::string Probe(const std::string& steps) {
    return Quoted(testing::standins::kProbe) + ' ' + steps;
}

struct Outcome {
    bool result = false;
    int waits = 0;
    int waitsToTheirTime = 0; // waits that nothing ended before their time
    std::chrono::milliseconds elapsed{};
    std::vector<std::string> pieces;
    std::vector<std::chrono::milliseconds> arrivals; // of each piece, since the call began
    std::vector<std::string> notes;
    std::vector<std::string> messages;
    std::optional<int> exitCode;

    std::string Output() const {
        std::string output;
        for (const std::string& piece : pieces)
            output += piece;
        return output;
    }
};

// Runs cmdline through ExecCmd with a plain wait, counting the waits, and keeps what the
// channel told. onWait gets the number of the wait (1 first) before it, as an event handled
// in a window's wait would run.
inline Outcome Exec(const std::string& cmdline, int32_t Timeout,
                    const std::function<void(int)>& onWait = nullptr, ToolStop* stop = nullptr) {
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    const ToolChannel channel{
        [&](std::string_view piece) {
            outcome.pieces.emplace_back(piece);
            outcome.arrivals.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start));
        },
        [&](const std::string& line) { outcome.notes.push_back(line); },
        [&](const std::string& text) { outcome.messages.push_back(text); },
        [&](int code) { outcome.exitCode = code; },
        stop,
    };
    outcome.result = ExecCmd(
        cmdline, Timeout,
        [&](const std::vector<platform::WaitHandle>& handles,
            platform::WaitClock::time_point until) {
            ++outcome.waits;
            if (onWait)
                onWait(outcome.waits);
            const bool ready = platform::WaitUntil(handles, until);
            if (!ready)
                ++outcome.waitsToTheirTime;
            return ready;
        },
        channel);
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return outcome;
}

class ExecCmdTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(testing::NoChildProcessesWithin(std::chrono::seconds(5)));
    }
    testing::TempFolder temp;
    testing::ScriptedBox box;
};

} // namespace kestrova
